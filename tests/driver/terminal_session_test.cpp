// The converter at a terminal: the progress line on standard error, and
// the wait for a key at the end of a run started without a folder.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/converter_process.h"
#include "support/converter_run.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

// A pseudo-terminal; the test plays the user at its master side and keeps
// the slave side open to read its settings.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    for (int fd : {master_, slave_}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PseudoTerminal() {
    close(master_);
    close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int Slave() const { return slave_; }
  termios Settings() const {
    termios settings{};
    EXPECT_EQ(tcgetattr(slave_, &settings), 0);
    return settings;
  }
  // Everything shown so far.
  const std::string& Shown() const { return shown_; }
  void Drain() {
    char chunk[4096];
    ssize_t got;
    while ((got = read(master_, chunk, sizeof chunk)) > 0) shown_.append(chunk, static_cast<size_t>(got));
  }
  bool WaitForText(const std::string& text) {
    return test::WaitUntil([&] {
      Drain();
      return shown_.find(text) != std::string::npos;
    });
  }
  void SetSize(unsigned short columns, unsigned short rows) const {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    EXPECT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  void Type(const std::string& keys) const { EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string shown_;
};

// The status as a shell shows it, also for an end by a signal.
int ShellStatus(int status) { return status < 0 ? 128 - status : status; }

constexpr tcflag_t kLineModes = ICANON | ECHO | ISIG;

class TerminalSessionTest : public test::ConverterFolders {
 protected:
  void SetUp() override {
    ConverterFolders::SetUp();
    dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
    dir_.Write("game/CG/GOOD.MOE", test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {1, 2, 3})));
    dir_.Write("converter/DATA/A.DAT", "data");
  }
};

TEST_F(TerminalSessionTest, ProgressLineShowsOnlyWhenStandardErrorIsATerminal) {
  struct ProgressCase {
    const char* what;
    bool terminal;
    std::vector<std::string> options;
    bool progress;
  };
  const std::vector<ProgressCase> cases = {
      {"a terminal", true, {}, true},
      {"a terminal, quiet", true, {"-q"}, false},
      {"a pipe", false, {}, false},
  };
  std::string first_out;
  for (const ProgressCase& c : cases) {
    PseudoTerminal terminal;
    test::Pipe out, err;
    const test::InputFile input(dir_.Path() / "input", "");
    std::vector<std::string> arguments = c.options;
    arguments.push_back(game_.string());
    const pid_t pid = test::StartConverter(converter_, arguments,
                                           {input.Fd(), out.WriteEnd(), c.terminal ? terminal.Slave() : err.WriteEnd()});
    out.CloseWriteEnd();
    err.CloseWriteEnd();
    const int status = test::WaitForConverter(pid, std::chrono::seconds(60), [&] { terminal.Drain(); });
    terminal.Drain();
    const std::string printed = test::ReadToEnd(out.ReadEnd());
    const std::string notes = c.terminal ? terminal.Shown() : test::ReadToEnd(err.ReadEnd());

    EXPECT_EQ(status, 0) << c.what;
    for (const char* stage : {"\rscenarios 0/1 [", "\rCG pictures ", "\rdata files "}) {
      EXPECT_EQ(notes.find(stage) != std::string::npos, c.progress) << c.what << ": " << stage << "\n" << notes;
    }
    // The status line is cleared before the summary, never left half-drawn.
    EXPECT_EQ(notes.find("\x1b[K") != std::string::npos, c.progress) << c.what;
    if (!c.terminal) {
      EXPECT_EQ(notes.find('\r'), std::string::npos) << c.what;
    }
    EXPECT_EQ(notes.find("Summary") != std::string::npos, c.options.empty()) << c.what;
    // Standard output carries the console text alone, whatever standard error is.
    if (first_out.empty()) first_out = printed;
    EXPECT_EQ(printed, first_out) << c.what;
  }
}

TEST_F(TerminalSessionTest, ProgressLineFitsAnEightyColumnTerminal) {
  // Long names in every stage, so every part of the line is as wide as it gets.
  const auto picture = test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {1, 2, 3}));
  for (int i = 0; i < 30; ++i) {
    const std::string name = "A_CG_PICTURE_WITH_A_NAME_LONGER_THAN_ANY_LINE_" + std::to_string(100 + i);
    dir_.Write("game/CG/" + name + ".MOE", picture);
    dir_.Write("converter/DATA/" + name + ".DAT", name);
  }
  for (const unsigned short columns : {80, 50}) {
    PseudoTerminal terminal;
    terminal.SetSize(columns, 24);
    test::Pipe out;
    const test::InputFile input(dir_.Path() / "input", "");
    const pid_t pid = test::StartConverter(converter_, {"-j", "1", game_.string()},
                                           {input.Fd(), out.WriteEnd(), terminal.Slave()});
    out.CloseWriteEnd();
    const int status = test::WaitForConverter(pid, std::chrono::seconds(60), [&] { terminal.Drain(); });
    terminal.Drain();
    EXPECT_EQ(status, 3) << terminal.Shown();  // the data files' names are cut to one name: left out

    // Each drawn line: from its carriage return to its erase to the end of the line.
    const std::string& shown = terminal.Shown();
    size_t lines = 0;
    for (size_t end = shown.find("\x1b[K"); end != std::string::npos; end = shown.find("\x1b[K", end + 1)) {
      const size_t start = shown.rfind('\r', end);
      ASSERT_NE(start, std::string::npos);
      const std::string line = shown.substr(start + 1, end - start - 1);
      if (line.empty()) continue;  // a clear
      ++lines;
      EXPECT_LT(line.size(), columns) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_GE(lines, 3u) << shown;  // the stages' beginnings and ends at least
    EXPECT_NE(shown.find("\rCG pictures "), std::string::npos) << shown;
  }
}

TEST_F(TerminalSessionTest, KeyWaitEndsWithTheOutcomesStatusAndRestoresTheTerminal) {
  dir_.Write("incomplete/CG/BAD.MOE", Hex("4D 4D 44 1A 00"));
  const std::string incomplete = (dir_.Path() / "incomplete").string();
  struct KeyCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string typed;  // the answer to the prompt; none with a folder given
    std::string key;    // pressed at the key prompt; none: no wait expected
    int signal_number;  // sent in the key wait instead of a key
    int status;
  };
  const std::string game = game_.string();
  const std::vector<KeyCase> cases = {
      {"a letter", {}, game, "x", 0, 0},
      {"Enter", {}, game, "\r", 0, 0},
      {"an arrow key, three bytes", {}, game, "\x1b[A", 0, 0},
      {"Escape after a picture left out", {}, incomplete, "\x1b", 0, 3},
      {"Ctrl-C after a cancel", {}, "", "\x03", 0, 1},
      {"SIGTERM in the wait", {}, game, "", SIGTERM, 128 + SIGTERM},
      {"a folder given: no wait", {game}, "", "", 0, 0},
  };
  for (const KeyCase& c : cases) {
    PseudoTerminal terminal;
    const termios before = terminal.Settings();
    ASSERT_EQ(before.c_lflag & kLineModes, kLineModes);
    const pid_t pid = test::StartConverter(converter_, c.arguments,
                                           {terminal.Slave(), terminal.Slave(), terminal.Slave(), true});
    if (c.arguments.empty()) {
      ASSERT_TRUE(terminal.WaitForText("ゲームフォルダの選択: ")) << c.what << "\n" << terminal.Shown();
      terminal.Type(c.typed + "\n");
    }
    // UTF-8 on a terminal in the C locale.
    EXPECT_TRUE(terminal.WaitForText("何かキーを押してください.")) << c.what << "\n" << terminal.Shown();
    if (!c.key.empty() || c.signal_number != 0) {
      // Waiting: the terminal is raw and the converter has not ended.
      EXPECT_TRUE(test::WaitUntil([&] { return (terminal.Settings().c_lflag & ICANON) == 0; })) << c.what;
      EXPECT_EQ(terminal.Settings().c_lflag & (ECHO | ISIG), 0u) << c.what;
      int ignored;
      EXPECT_EQ(waitpid(pid, &ignored, WNOHANG), 0) << c.what;
      if (c.signal_number != 0) {
        kill(pid, c.signal_number);
      } else {
        terminal.Type(c.key);
      }
    }
    const int status = test::WaitForConverter(pid, std::chrono::seconds(60), [&] { terminal.Drain(); });
    EXPECT_EQ(ShellStatus(status), c.status) << c.what;
    const termios after = terminal.Settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << c.what;
    EXPECT_EQ(after.c_oflag, before.c_oflag) << c.what;
  }
}

}  // namespace
}  // namespace trh2avd
