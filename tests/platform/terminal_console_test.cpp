/*
 * Tests TerminalConsole, which converts CP932 text into the codeset it is given. Text goes to an
 * output stream, and a status line goes to the notes stream. Conversion is checked through a
 * temporary file. Status-line width is checked on a pseudo-terminal whose size is changed between
 * two draws.
 */
#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/cp932_text.h"

namespace trh2avd {
namespace {

// Returns the bytes the console wrote for `cp932` when the terminal's codeset is `codeset`.
std::string WrittenThrough(std::string_view codeset, std::string_view cp932) {
  std::FILE* out = std::tmpfile();
  {
    // The console lives in its own scope so it is destroyed before the file is measured and read
    // back.
    TerminalConsole console(out, stderr, codeset);
    console.Write(cp932);
  }
  // The stream position after writing from the start equals the byte count written.
  std::string text(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
  std::fclose(out);
  return text;
}

TEST(TerminalConsoleTest, Utf8TerminalShowsTheJapaneseTexts) {
  struct Case {
    std::string_view cp932;
    std::string_view utf8;
  };
  for (const Case& c : std::initializer_list<Case>{
           {kGameTitle, "とらいあんぐるハート２"},
           {kBannerTitle, "「とらハ２」 データコンバータ for 「くるみる for Zaurus/PocketPC」\n"},
           {kBannerInstalled, "##### 「とらいあんぐるハート２」がインストールされている #####\n"},
           {kBannerChooseFolder, "##### フォルダを選択してください。                       #####\n\n"},
           {kFolderDialogTitle, "ゲームフォルダの選択"},
           {kCancelledLine, "中止しました.\n\n"},
           {kArchiveFailedLine, "アーカイブ作成に失敗しました.\n\n"},
           {kConvertingLine, "... コンバート中です\n\n"},
           {kFinishedLine, "終了しました.\n\n"},
           {kPressAnyKeyLine, "何かキーを押してください.\n"},
           {kConversionFailedLine, "変換に失敗しました.\n"},
       }) {
    EXPECT_EQ(WrittenThrough("UTF-8", c.cp932), c.utf8);
  }
}

TEST(TerminalConsoleTest, UnconvertibleBytesBecomeAQuestionMarkAndTheRestFollows) {
  // "\x81" followed by "\n" is not a character, so it becomes "?" and the line feed still follows.
  // A lone "\xA0" also becomes "?", while "\x82\xA0" converts to "あ".
  EXPECT_EQ(WrittenThrough("UTF-8", "a\x81\n\xA0\x82\xA0" "b"), "a?\n?あb");
}

TEST(TerminalConsoleTest, ShiftJisAndAsciiTerminalsGetTheBytesUnchanged) {
  // For SHIFT_JIS and for ASCII (ANSI_X3.4-1968), the CP932 bytes are passed through as they are.
  EXPECT_EQ(WrittenThrough("SHIFT_JIS", kCancelledLine), kCancelledLine);
  EXPECT_EQ(WrittenThrough("ANSI_X3.4-1968", kCancelledLine), kCancelledLine);
}

// The status lines drawn on a terminal: the text between each line's
// carriage return and its erase to the end of the line.
std::vector<std::string> StatusLinesIn(const std::string& shown) {
  std::vector<std::string> lines;
  for (size_t end = shown.find("\x1b[K"); end != std::string::npos; end = shown.find("\x1b[K", end + 1)) {
    // The last carriage return before each erase starts that line. For "\rabc\x1b[K", start is 0
    // and end is 4, giving "abc".
    const size_t start = shown.rfind('\r', end);
    // An erase with nothing drawn before it, or with no carriage return, adds no line.
    if (start != std::string::npos && end > start + 1) lines.push_back(shown.substr(start + 1, end - start - 1));
  }
  return lines;
}

// Setting the size on the master side changes the width seen through the slave side. The row count
// is fixed at 24.
void SetColumns(int terminal, unsigned short columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
}

std::string ReadAvailable(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  return text;
}

TEST(TerminalConsoleTest, StatusLineNeverRunsPastTheTerminalsWidthAsTheWindowChanges) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // ReadAvailable relies on this flag to stop when nothing more is buffered.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  SetColumns(master, 80);
  // Status lines go to the notes stream on a duplicate of the slave, so fclose does not close
  // `slave` itself.
  std::FILE* notes = fdopen(dup(slave), "w");
  std::FILE* out = std::tmpfile();
  {
    TerminalConsole console(out, notes, "ANSI_X3.4-1968");
    // The status line uses one column fewer than the width: 80 columns give 79.
    EXPECT_EQ(console.StatusColumns(), 79u);
    console.SetStatusLine(std::string(120, 'x'));
    EXPECT_EQ(StatusLinesIn(ReadAvailable(master)), std::vector<std::string>{std::string(79, 'x')});

    SetColumns(master, 40);
    // The signal makes the console take the new width of 40, giving 39 usable columns.
    raise(SIGWINCH);  // as the terminal does when its window changes
    EXPECT_EQ(console.StatusColumns(), 39u);
    // "\x82\xA0" is two bytes and two columns, so 2+37+2 is 41. The cut keeps 39 and drops the
    // whole last character rather than half of it.
    console.SetStatusLine("\x82\xA0" + std::string(37, 'y') + "\x82\xA0");  // 41 columns
    EXPECT_EQ(StatusLinesIn(ReadAvailable(master)), std::vector<std::string>{"\x82\xA0" + std::string(37, 'y')});
  }
  // The console is gone by now, so its streams and both pty ends can be closed.
  std::fclose(out);
  std::fclose(notes);
  close(master);
  close(slave);
}

}  // namespace
}  // namespace trh2avd
