#include "platform/folder_prompt.h"

#include <gtest/gtest.h>

namespace trh2avd {
namespace {

TEST(FolderPromptTest, CleansTheAnswerAsATerminalPastesIt) {
  struct Case {
    const char* answer;
    const char* path;
  };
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

}  // namespace
}  // namespace trh2avd
