#include "platform/terminal_console.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>

#include "platform/windows/console_text.h"
#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

HANDLE HandleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// A console that tells no size is taken as one of 80 columns.
constexpr size_t kAssumedColumns = 80;

}  // namespace

TerminalConsole::TerminalConsole(std::FILE* out, std::FILE* notes, std::string_view /*codeset*/)
    : out_(out), notes_(notes), status_enabled_(IsConsoleHandle(HandleOf(notes))) {
  // Into a file or pipe the bytes go as they are: "\n" stays "\n", as on
  // Linux, instead of the C library's "\r\n".
  _setmode(_fileno(out_), _O_BINARY);
  _setmode(_fileno(notes_), _O_BINARY);
}

TerminalConsole::~TerminalConsole() {
  ClearStatus();
  std::fflush(out_);
}

// The console text is CP932 by design; a console is given it as wide
// characters (WriteTo), so no locale is consulted.
std::string TerminalConsole::LocaleCodeset() { return "CP932"; }

std::string TerminalConsole::DisplayCodeset(std::string_view locale_codeset, bool /*out_is_terminal*/) {
  return std::string(locale_codeset);
}

size_t TerminalConsole::StatusColumns() {
  if (!status_enabled_) return 0;
  // Read every time: a console window has no signal for a change of size.
  CONSOLE_SCREEN_BUFFER_INFO info;
  const bool known = GetConsoleScreenBufferInfo(HandleOf(notes_), &info) && info.srWindow.Right > info.srWindow.Left;
  status_columns_ = (known ? static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1) : kAssumedColumns) - 1;
  return status_columns_;
}

// A console may not understand escape sequences: the status line is
// blanked with spaces over what it showed.
void TerminalConsole::ClearStatus() {
  if (!status_shown_) return;
  std::string blank(status_drawn_columns_ + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  WriteTo(notes_, blank);
  status_shown_ = false;
  status_drawn_columns_ = 0;
}

void TerminalConsole::DrawStatus() {
  if (!status_enabled_ || status_.empty()) return;
  const size_t length = Cp932FittingLength(status_, StatusColumns());
  std::string line(1, '\r');
  line.append(status_, 0, length);
  // A CP932 character fills as many columns as it has bytes.
  if (length < status_drawn_columns_) line.append(status_drawn_columns_ - length, ' ');
  WriteTo(notes_, line);
  status_shown_ = true;
  status_drawn_columns_ = length;
}

void TerminalConsole::WriteTo(std::FILE* file, std::string_view cp932) {
  const HANDLE handle = HandleOf(file);
  if (!IsConsoleHandle(handle) || cp932.size() > INT_MAX) {
    std::fwrite(cp932.data(), 1, cp932.size(), file);
    std::fflush(file);
    return;
  }
  WriteTranscoded(file, cp932);
}

void TerminalConsole::WriteTranscoded(std::FILE* file, std::string_view cp932) {
  std::fflush(file);  // anything the C library still holds comes first
  ConsoleTextToWide(cp932, converted_);
  const HANDLE handle = HandleOf(file);
  for (size_t at = 0; at < converted_.size();) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(converted_.size() - at, 8192));
    if (!WriteConsoleW(handle, converted_.data() + at, chunk, &written, nullptr) || written == 0) break;
    at += written;
  }
}

}  // namespace trh2avd
