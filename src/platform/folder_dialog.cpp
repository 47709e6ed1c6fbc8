#include "platform/folder_dialog.h"

namespace trh2avd {

// No desktop chooser yet on Linux: the prompt on the terminal asks.
FolderDialogResult ChooseFolderInDialog(std::string& path) {
  path.clear();
  return FolderDialogResult::kUnavailable;
}

}  // namespace trh2avd
