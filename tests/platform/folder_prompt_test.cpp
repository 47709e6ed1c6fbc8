/*
 * Tests how a typed or pasted folder answer becomes a path, and what is said when that path is not
 * the game's folder. CleanFolderAnswer is checked on bare strings with a given home folder.
 * FolderFromAnswer is checked against real folders in a temporary directory, because the cases
 * show that which reading wins depends on what exists on disk. UseGivenGameFolder is checked
 * through a capturing console, for its false result and the note it prints.
 */
#include "platform/folder_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/platform_condition.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

TEST(FolderPromptTest, CleansTheAnswerAsATerminalPastesIt) {
  struct Case {
    const char* answer;
    const char* path;
  };
  // The cases show the following rules. A trailing "\n" or "\r\n" is dropped, and a matching pair
  // of single or double quotes is removed. Mismatched quotes are left as typed. "~" and "~/"
  // expand to the given home, but "~other" does not, and an empty line gives an empty path.
  for (const Case& c : std::initializer_list<Case>{
           {"/games/trh2\n", "/games/trh2"},
           {"/games/trh2\r\n", "/games/trh2"},
           {"'/games/with space'\n", "/games/with space"},
           {"\"/games/q\"\n", "/games/q"},
           {"'/games/mixed\"\n", "'/games/mixed\""},
           {"~/trh2\n", "/home/user/trh2"},
           {"~\n", "/home/user"},
           {"~other/x\n", "~other/x"},
           {"\n", ""},
       }) {
    EXPECT_EQ(CleanFolderAnswer(c.answer, "/home/user"), c.path) << c.answer;
  }
}

TEST(FolderPromptTest, TakesAFolderAsTerminalsPasteADraggedOne) {
  // The skip reason covers both cases: names ending in a blank, and backslashes that would have to
  // be read as shell escapes.
  SKIP_UNLESS_LINUX("Windows names cannot end in a blank, and a backslash separates there, so no answer is a shell escape");
  const test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "my game" / "MES");
  std::filesystem::create_directories(dir.Path() / "odd 'name'" / "MES");
  std::filesystem::create_directories(dir.Path() / " padded " / "MES");
  // The root ends in "/", so the cases can build paths by plain concatenation.
  const std::string root = dir.Path().string() + "/";
  const std::string game = root + "my game";
  struct Case {
    std::string answer;
    std::string path;
  };
  // An answer that names an existing folder as typed is kept, quotes and padding included.
  // Otherwise a cleaned reading (trimmed, unquoted or unescaped) is used when it names a folder.
  // With no folder at all, only a quoted whole is unquoted.
  const std::vector<Case> cases = {
      {"'" + game + "' \n", game},         // quoted, with a trailing space
      {"  \"" + game + "\"\t\n", game},     // blanks around double quotes
      {"  " + game + "  \n", game},         // blanks alone
      {root + "my\\ game\n", game},        // a shell's escape
      {" '" + root + "my\\ game' \n", game},  // escaped inside quotes as well
      {root + "odd 'name'\n", root + "odd 'name'"},  // taken as typed: quotes of its own
      {root + " padded \n", root + " padded "},      // blanks that belong to the name
      // Nothing names a folder: as typed, only a quoted whole unquoted.
      {root + "nowhere  \n", root + "nowhere  "},
      {"'" + root + "nowhere'\n", root + "nowhere"},
      {"~/x\\ y\n", "/home/user/x\\ y"},
  };
  // "/home/user" is never created, so the last case shows that "~" is expanded while the escape,
  // which names nothing, stays.
  for (const Case& c : cases) EXPECT_EQ(FolderFromAnswer(c.answer, "/home/user"), c.path) << c.answer;
}

TEST(FolderPromptTest, AFolderThatIsNotTheGamesSaysWhichWasProbablyMeant) {
  const test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "games" / "trh2" / "mes");
  std::filesystem::create_directories(dir.Path() / "games" / "other");
  std::filesystem::create_directories(dir.Path() / "two" / "a" / "CG");
  std::filesystem::create_directories(dir.Path() / "two" / "b" / "CG");
  const std::string root = dir.Path().string() + "/";
  struct Case {
    std::string answer;
    std::string note;
  };
  // Lower-case "mes" still counts, as the games/trh2 suggestion shows.
  const std::string not_game = ": not the game's folder (it has none of MES, CHAR, CG and SHADOW)";
  // A guess is offered only when exactly one nearby folder qualifies: a child (games), or the
  // parent of the answer itself (games/trh2/mes/). "two" has two candidates, so no guess is made.
  const std::vector<Case> cases = {
      {root + "games", root + "games" + not_game + "; the game's folder is probably " + root + "games/trh2\n"},
      {root + "games/trh2/mes/", root + "games/trh2/mes/" + not_game + "; the game's folder is probably " + root +
                                     "games/trh2\n"},
      {root + "two", root + "two" + not_game + "\n"},  // two candidates: no guess
      {root + "games/other", root + "games/other" + not_game + "\n"},
  };
  for (const Case& c : cases) {
    CapturingConsole console;
    std::string path;
    // Each answer is refused, so the function returns false.
    EXPECT_FALSE(UseGivenGameFolder(path, console, c.answer)) << c.answer;
    // Notes carry the program's "trh2avd: " prefix before the folder and its explanation.
    EXPECT_EQ(console.Notes(), "trh2avd: " + c.note) << c.answer;
  }
}

}  // namespace
}  // namespace trh2avd
