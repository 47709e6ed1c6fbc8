#include "platform/folder_dialog.h"

#include "common/cp932_text.h"
#include "platform/folder_prompt.h"

namespace trh2avd {

std::optional<bool> SelectGameFolderInDialog(std::string& path, Console& console, const FolderDialog& dialog) {
  for (;;) {
    path.clear();
    const DialogChoice choice = dialog();
    switch (choice.answer) {
      case DialogAnswer::kNoDialog:
        return std::nullopt;
      case DialogAnswer::kCancelled:
        // The prompt's own cancel: the question with an empty answer.
        console.Write(kFolderDialogTitle);
        console.Write(": \n");
        return false;
      case DialogAnswer::kChosen:
        // A person is at the window: a folder that is not the game's is
        // explained and the question asked again, as at a terminal.
        if (UseGivenGameFolder(path, console, choice.folder)) return true;
        break;
    }
  }
}

}  // namespace trh2avd
