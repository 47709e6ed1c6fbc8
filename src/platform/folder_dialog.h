#pragma once
// The desktop's own folder chooser, for a run that has no console to ask
// in (started by a double-click).

#include <string>

namespace trh2avd {

enum class FolderDialogResult {
  kChosen,       // `path` holds the folder
  kCancelled,    // the user closed the dialog
  kUnavailable,  // no dialog can be shown here
};

// Shows the chooser titled 「ゲームフォルダの選択」 and waits for the user.
FolderDialogResult ChooseFolderInDialog(std::string& path);

}  // namespace trh2avd
