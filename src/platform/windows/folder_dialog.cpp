#include "platform/folder_dialog.h"

namespace trh2avd {

// Until the shell's dialog is here, a run with nothing to ask in ends as
// the user's cancel does.
FolderDialogResult ChooseFolderInDialog(std::string& path) {
  path.clear();
  return FolderDialogResult::kCancelled;
}

}  // namespace trh2avd
