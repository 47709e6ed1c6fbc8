#include "platform/key_wait.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "common/cp932_text.h"

namespace trh2avd {
namespace {

// The settings to restore; a signal handler can reach nothing else.
termios saved_terminal;

void RestoreTerminal() { tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal); }

// A signal during the wait must not leave the user's terminal raw.
void RestoreAndRaise(int signal_number) {
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Raw, unechoed input for as long as it lives.
class RawTerminal {
 public:
  RawTerminal() {
    termios raw = saved_terminal;
    cfmakeraw(&raw);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, RestoreAndRaise);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  }
  ~RawTerminal() {
    RestoreTerminal();
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, SIG_DFL);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
};

int ReadOneByte() {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace

void WaitForKey(Console& console, bool wait) {
  console.Write(kPressAnyKeyLine);
  if (!wait || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return;
  const RawTerminal raw;
  // A key with a two-part code ends with its second part.
  if (ReadOneByte() == 0) ReadOneByte();
}

}  // namespace trh2avd
