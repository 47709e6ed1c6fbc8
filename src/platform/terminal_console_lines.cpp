#include "platform/terminal_console.h"

// How lines and the status line share the terminal, the same on every
// system; how each system clears, draws and writes is in
// terminal_console.cpp and its windows/ twin.

namespace trh2avd {

// A line written while the status line shows takes its place: the status
// line is cleared first and drawn again below it, so the two never mix.
void TerminalConsole::Write(std::string_view cp932) {
  ClearStatus();
  WriteTo(out_, cp932);
  DrawStatus();
}

void TerminalConsole::WriteNote(std::string_view cp932) {
  ClearStatus();
  WriteTo(notes_, cp932);
  DrawStatus();
}

void TerminalConsole::SetStatusLine(std::string_view cp932) {
  if (!status_enabled_) return;
  status_.assign(cp932);
  if (status_.empty()) {
    ClearStatus();
  } else {
    DrawStatus();
  }
}

}  // namespace trh2avd
