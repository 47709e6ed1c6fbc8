// Choosing the game folder in a dialog: what the console shows, and a
// folder that is not the game's asked again. The dialog is a stand-in;
// the real ones have their own tests (desktop_chooser_test.cpp,
// windows/folder_dialog_test.cpp, scripts/test-windows-dialog.sh).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/cp932_text.h"
#include "platform/console.h"
#include "platform/folder_prompt.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

TEST(SelectGameFolderInDialogTest, AsksAgainAfterAFolderThatIsNotTheGames) {
  const test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "trh2" / "CG");
  // Folder() ends in a slash and the program names folders without one, so the slash is cut off
  // here.
  const std::string parent = dir.Folder().substr(0, dir.Folder().size() - 1);  // as the program names it
  const std::string game = parent + "/trh2";
  const std::string prompt = std::string(kFolderDialogTitle) + ": ";
  struct Case {
    const char* what;
    std::vector<std::pair<FolderDialogResult, std::string>> answers;
    std::optional<bool> chosen;
    std::string text;
    std::string notes;
  };
  // The game folder's parent is refused, and because its subfolder trh2 holds CG, the note names
  // trh2 as the probable game folder. A missing folder is refused as no such folder, and each
  // refusal asks again.
  const std::vector<Case> cases = {
      {"chosen", {{FolderDialogResult::kChosen, game}}, true, prompt + game + "\n", ""},
      {"cancelled", {{FolderDialogResult::kCancelled, ""}}, false, prompt + "\n", ""},
      {"no dialog", {{FolderDialogResult::kUnavailable, ""}}, std::nullopt, "", ""},
      {"its parent, then the game",
       {{FolderDialogResult::kChosen, parent}, {FolderDialogResult::kChosen, game}},
       true,
       prompt + parent + "\n" + prompt + game + "\n",
       "trh2avd: " + parent +
           ": not the game's folder (it has none of MES, CHAR, CG and SHADOW); the game's folder is probably " + game +
           "\n"},
      {"a wrong folder, then cancelled",
       {{FolderDialogResult::kChosen, game + "/none"}, {FolderDialogResult::kCancelled, ""}},
       false,
       prompt + game + "/none\n" + prompt + "\n",
       "trh2avd: " + game + "/none: no such folder\n"},
  };
  for (const Case& c : cases) {
    CapturingConsole console;
    size_t asked = 0;
    std::string path = "stale";
    const std::optional<bool> chosen =
        SelectGameFolderInDialog(path, console, [&](std::string& chosen_path) {
          const auto& [answer, folder] = c.answers.at(asked++);
          chosen_path = folder;
          return answer;
        });
    EXPECT_EQ(chosen, c.chosen) << c.what;
    // A chosen folder comes back with a slash added; otherwise the stale path is emptied.
    EXPECT_EQ(path, chosen == true ? game + "/" : "") << c.what;
    // The dialog must be asked exactly once per answer.
    EXPECT_EQ(asked, c.answers.size()) << c.what;
    // Each answer echoes the prompt and the chosen path, or a bare line end on a cancel; when no
    // dialog is available, nothing is printed.
    EXPECT_EQ(console.Text(), c.text) << c.what;
    EXPECT_EQ(console.Notes(), c.notes) << c.what;
  }
}

}  // namespace
}  // namespace trh2avd
