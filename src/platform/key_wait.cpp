#include "platform/key_wait.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "common/cp932_text.h"

namespace trh2avd {
namespace {

termios saved_terminal;

void RestoreTerminal() { tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal); }

// A signal during the wait must not leave the user's terminal raw.
void RestoreAndRaise(int signal_number) {
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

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

int WaitForKey(Console& console, bool archive_written) {
  console.Write(kPressAnyKey);
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_terminal) != 0) {
    return archive_written ? 0 : 1;
  }
  termios raw = saved_terminal;
  cfmakeraw(&raw);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, RestoreAndRaise);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);

  int key = ReadOneByte();
  if (key == 0) key = ReadOneByte();  // a key with a two-part code ends with its second
  RestoreTerminal();
  return key < 0 ? (archive_written ? 0 : 1) : key;
}

}  // namespace trh2avd
