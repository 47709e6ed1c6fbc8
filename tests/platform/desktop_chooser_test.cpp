// The Linux side of the folder dialog: when to ask in a window, and the
// desktop's choosers, as stand-in scripts that note their arguments.

#include "platform/folder_dialog.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp932_text.h"
#include "platform/console.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

TEST(FolderDialogTest, OnlyAClosedInputOrADeviceThatIsNoTerminalHasNoAnswer) {
  const test::TempDir dir;
  const std::filesystem::path file = dir.Write("answer", "/games/trh2\n");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  int terminal = -1;
  int terminal_side = -1;
  ASSERT_EQ(openpty(&terminal, &terminal_side, nullptr, nullptr, nullptr), 0);
  const int null_device = open("/dev/null", O_RDONLY);
  const int regular = open(file.c_str(), O_RDONLY);
  // Opened last and closed at once, so no later open can reuse this number before the checks
  // below.
  const int closed = open("/dev/null", O_RDONLY);
  close(closed);
  struct Case {
    const char* what;
    int fd;
    bool no_answer;
  };
  for (const Case& c : std::initializer_list<Case>{{"/dev/null", null_device, true},
                                                   {"a closed descriptor", closed, true},
                                                   {"a pipe", pipe_ends[0], false},
                                                   {"a file", regular, false},
                                                   {"a terminal", terminal_side, false}}) {
    // Only /dev/null and a closed descriptor count as no input; a pipe, a file or a terminal may
    // still answer.
    EXPECT_EQ(HasNoConsoleInput(c.fd), c.no_answer) << c.what;
  }
  // Closes every descriptor still open; closed was already closed above.
  for (int fd : {pipe_ends[0], pipe_ends[1], terminal, terminal_side, null_device, regular}) close(fd);
}

TEST(FolderDialogTest, ADesktopSessionIsASetDisplayOfEitherKind) {
  EXPECT_TRUE(InDesktopSession(":0", nullptr));
  EXPECT_TRUE(InDesktopSession(nullptr, "wayland-0"));
  EXPECT_FALSE(InDesktopSession(nullptr, nullptr));
  // Empty strings count as unset.
  EXPECT_FALSE(InDesktopSession("", ""));
}

// A folder of stand-in choosers: shell scripts that note their arguments and
// behave as told.
class DesktopChooserTest : public ::testing::Test {
 protected:
  void Install(const std::string& name, const std::string& body) const {
    const std::filesystem::path script = dir_.Path() / "bin" / name;
    std::filesystem::create_directories(script.parent_path());
    // Each script first writes its arguments, one per line, to the arguments file, so a test can
    // see which chooser ran last and how it was called; it then runs the case's body.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir_.Path() / "arguments").string() << "'\n"
                          << body << "\n";
    // The stream is a temporary, flushed and closed at the end of the statement above, so the
    // script is complete before it is made executable.
    chmod(script.c_str(), 0755);
  }
  std::string Arguments() const {
    std::ifstream file(dir_.Path() / "arguments");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  FolderDialogResult Choose() {
    // A stale value, so the tests can see whether a choice that fails clears it.
    chosen_ = "stale";
    return ChooseFolderOnDesktop(chosen_, kFolderDialogTitle, search_path_.c_str(), console_);
  }

  test::TempDir dir_;
  std::string search_path_ = (dir_.Path() / "bin").string() + ":/usr/bin:/bin";
  CapturingConsole console_;
  std::string chosen_;
};

TEST_F(DesktopChooserTest, ReadsTheChoosersAnswerAsOnePathOrACancel) {
  struct Case {
    const char* what;
    std::string body;
    FolderDialogResult answer;
    std::string folder;
    const char* note;  // a start of the note, or "" for none
  };
  // The exit status decides first: 1 cancels even after a path, 0 with nothing printed also
  // cancels, and any other status or a signal makes the chooser unavailable and adds a note. Only
  // the final line end is dropped, so spaces, quotes and $ stay in the path; two lines, or 200000
  // bytes, are not taken as a path.
  const std::vector<Case> cases = {
      {"a path on a line", "echo '/games/とらハ２'", FolderDialogResult::kChosen, "/games/とらハ２", ""},
      {"a path without a line end", "printf %s '/games/a b'", FolderDialogResult::kChosen, "/games/a b", ""},
      {"blanks kept, quotes and all", "echo \" /g/it's \\$HOME \"", FolderDialogResult::kChosen, " /g/it's $HOME ", ""},
      {"cancelled", "exit 1", FolderDialogResult::kCancelled, "", ""},
      {"cancelled after a path", "echo /games; exit 1", FolderDialogResult::kCancelled, "", ""},
      {"nothing chosen", "exit 0", FolderDialogResult::kCancelled, "", ""},
      {"an error of its own", "exit 5", FolderDialogResult::kUnavailable, "",
       "trh2avd: the folder chooser zenity failed (exit status 5)\n"},
      {"no display to open", "exit 255", FolderDialogResult::kUnavailable, "",
       "trh2avd: the folder chooser zenity failed (exit status 255)\n"},
      {"killed", "kill -9 $$", FolderDialogResult::kUnavailable, "",
       "trh2avd: the folder chooser zenity was ended by signal 9\n"},
      {"two lines", "printf '/a\\n/b\\n'", FolderDialogResult::kUnavailable, "",
       "trh2avd: the folder chooser zenity answered with something that is no path\n"},
      {"far too much", "head -c 200000 /dev/zero | tr '\\0' a", FolderDialogResult::kUnavailable, "",
       "trh2avd: the folder chooser zenity answered with something that is no path\n"},
  };
  for (const Case& c : cases) {
    Install("zenity", c.body);
    console_.Clear();
    EXPECT_EQ(Choose(), c.answer) << c.what;
    // chosen_ is emptied whenever no folder is chosen.
    EXPECT_EQ(chosen_, c.folder) << c.what;
    EXPECT_EQ(console_.Notes(), c.note) << c.what;
    // Every message is a note; nothing goes to the console text.
    EXPECT_EQ(console_.Text(), "") << c.what;
  }
}

TEST_F(DesktopChooserTest, AsksZenityFirstThenKdialogWithTheTitleInUtf8) {
  EXPECT_EQ(Choose(), FolderDialogResult::kUnavailable) << "none installed";
  EXPECT_EQ(console_.Notes(), "") << "a chooser that is not installed is no fault";

  Install("kdialog", "echo /games/k");
  EXPECT_EQ(Choose(), FolderDialogResult::kChosen);
  EXPECT_EQ(chosen_, "/games/k");
  // kdialog, the only chooser present, gets the title and then its folder option.
  EXPECT_EQ(Arguments(), "--title\nゲームフォルダの選択\n--getexistingdirectory\n");

  Install("zenity", "echo /games/z");
  EXPECT_EQ(Choose(), FolderDialogResult::kChosen);
  EXPECT_EQ(chosen_, "/games/z");
  // Once zenity exists, it is asked and kdialog is not: the arguments file, written by whichever
  // script ran last, holds zenity's arguments.
  EXPECT_EQ(Arguments(), "--file-selection\n--directory\n--title=ゲームフォルダの選択\n");
}

TEST_F(DesktopChooserTest, AChooserThatCannotStartIsSaidAndNoDialog) {
  Install("zenity", "echo /games");
  // The file keeps its execute bit but holds no #! line, so starting it fails with ENOEXEC, whose
  // text ends the note.
  std::ofstream(dir_.Path() / "bin" / "zenity") << "no script";  // executable, but nothing that runs
  EXPECT_EQ(Choose(), FolderDialogResult::kUnavailable);
  EXPECT_EQ(console_.Notes(), "trh2avd: the folder chooser zenity could not be started: Exec format error\n");
}

}  // namespace
}  // namespace trh2avd
