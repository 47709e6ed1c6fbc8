// When the Windows build asks for the folder in the shell's dialog: only
// when standard input holds no answer. (A console of its own, the case of
// a double-click, cannot be made inside a test; the dialog itself is
// driven by scripts/test-windows-dialog.sh.)

#include "platform/folder_dialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace trh2avd {
namespace {

// Standard input replaced for as long as it lives.
class StandardInputAs {
 public:
  explicit StandardInputAs(HANDLE handle) : saved_(GetStdHandle(STD_INPUT_HANDLE)) {
    SetStdHandle(STD_INPUT_HANDLE, handle);
  }
  ~StandardInputAs() { SetStdHandle(STD_INPUT_HANDLE, saved_); }
  StandardInputAs(const StandardInputAs&) = delete;
  StandardInputAs& operator=(const StandardInputAs&) = delete;

 private:
  HANDLE saved_;
};

TEST(WindowsFolderDialogTest, AsksInTheDialogOnlyWhenStandardInputHoldsNoAnswer) {
  const test::TempDir dir;
  std::ofstream(dir.Path() / "answer") << "Z:/games/trh2\n";
  const HANDLE file = CreateFileW((dir.Path() / "answer").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  const HANDLE null_device =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 0));
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
  struct Case {
    const char* what;
    HANDLE input;
    bool in_dialog;
  };
  for (const Case& c : std::initializer_list<Case>{{"the NUL device", null_device, true},
                                                   {"no standard input", nullptr, true},
                                                   {"an invalid handle", INVALID_HANDLE_VALUE, true},
                                                   {"a pipe, even an empty one", pipe_read, false},
                                                   {"a file", file, false}}) {
    const StandardInputAs input(c.input);
    EXPECT_EQ(AskInFolderDialog(), c.in_dialog) << c.what;
  }
  for (HANDLE handle : {file, null_device, pipe_read, pipe_write}) CloseHandle(handle);
}

}  // namespace
}  // namespace trh2avd
