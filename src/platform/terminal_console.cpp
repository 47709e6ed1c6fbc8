#include "platform/terminal_console.h"

#include <cerrno>
#include <clocale>
#include <strings.h>

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace trh2avd {
namespace {

// Codesets that take the CP932 bytes as they are: Shift-JIS itself, and the
// plain ASCII of the C/POSIX locale, where nothing better can be shown.
bool TakesRawBytes(std::string_view codeset) {
  static constexpr std::string_view kRaw[] = {"SHIFT_JIS", "SHIFT-JIS", "SJIS",     "CP932",
                                               "WINDOWS-31J", "MS_KANJI", "ANSI_X3.4-1968",
                                               "US-ASCII",  "ASCII"};
  for (std::string_view raw : kRaw) {
    if (codeset.size() == raw.size() &&
        strncasecmp(codeset.data(), raw.data(), raw.size()) == 0) {
      return true;
    }
  }
  return codeset.empty();
}

// A double-byte character that has no mapping is shown as one "?"; a lone
// lead byte (say before a line feed) gives up only itself.
size_t UnmappedSequenceLength(const char* at, size_t left) {
  const auto lead = static_cast<unsigned char>(at[0]);
  if (left < 2 || !((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return 1;
  const auto trail = static_cast<unsigned char>(at[1]);
  return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 1;
}

// Changes of the window's size, counted by the SIGWINCH handler (the one
// thing a handler may do); the console reads the width again when it moves.
volatile sig_atomic_t window_changes = 0;

void CountWindowChange(int) { window_changes = window_changes + 1; }

void WatchWindowSize() {
  struct sigaction action {};
  action.sa_handler = CountWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a prompt or a key wait must not see EINTR
  sigaction(SIGWINCH, &action, nullptr);
}

// A terminal that tells no size is taken as one of 80 columns.
constexpr size_t kAssumedColumns = 80;

}  // namespace

TerminalConsole::TerminalConsole(std::FILE* out, std::FILE* notes, std::string_view codeset)
    : out_(out), notes_(notes), status_enabled_(isatty(fileno(notes)) != 0) {
  if (!TakesRawBytes(codeset)) {
    converter_ = iconv_open(std::string(codeset).c_str(), "CP932");
  }
  if (status_enabled_) WatchWindowSize();
}

TerminalConsole::~TerminalConsole() {
  ClearStatus();
  if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  std::fflush(out_);
}

std::string TerminalConsole::LocaleCodeset() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr ? codeset : "";
}

std::string TerminalConsole::DisplayCodeset(std::string_view locale_codeset, bool out_is_terminal) {
  const bool plain = locale_codeset.empty() || locale_codeset == "ANSI_X3.4-1968" || locale_codeset == "ASCII" ||
                     locale_codeset == "US-ASCII";
  return plain && out_is_terminal ? "UTF-8" : std::string(locale_codeset);
}

size_t TerminalConsole::StatusColumns() {
  if (!status_enabled_) return 0;
  const int changes = window_changes;
  if (changes != window_changes_seen_) {
    window_changes_seen_ = changes;
    winsize size{};
    const bool known = ioctl(fileno(notes_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
    status_columns_ = (known ? size.ws_col : kAssumedColumns) - 1;
  }
  return status_columns_;
}

void TerminalConsole::ClearStatus() {
  if (!status_shown_) return;
  std::fputs("\r\x1b[K", notes_);
  std::fflush(notes_);
  status_shown_ = false;
}

void TerminalConsole::DrawStatus() {
  if (!status_enabled_ || status_.empty()) return;
  std::fputs("\r", notes_);
  // Never past the terminal's width: a wrapped line could not be redrawn
  // in place, and every redraw would leave one more line behind.
  const std::string_view shown(status_.data(), Cp932FittingLength(status_, StatusColumns()));
  WriteTo(notes_, shown);
  std::fputs("\x1b[K", notes_);
  std::fflush(notes_);
  status_shown_ = true;
}

void TerminalConsole::WriteTo(std::FILE* file, std::string_view cp932) {
  if (converter_ == reinterpret_cast<iconv_t>(-1)) {
    std::fwrite(cp932.data(), 1, cp932.size(), file);
  } else {
    WriteTranscoded(file, cp932);
  }
  // Messages are few and the user watches them arrive; never hold them back.
  std::fflush(file);
}

void TerminalConsole::WriteTranscoded(std::FILE* file, std::string_view cp932) {
  converted_.resize(cp932.size() * 4 + 16);
  char* in = const_cast<char*>(cp932.data());
  size_t in_left = cp932.size();
  char* out = converted_.data();
  size_t out_left = converted_.size();
  iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    if (iconv(converter_, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen with four output bytes per input byte
    // A sequence without a mapping: show "?" and go on behind it.
    const size_t skip = UnmappedSequenceLength(in, in_left);
    in += skip;
    in_left -= skip;
    if (out_left > 0) {
      *out++ = '?';
      --out_left;
    }
  }
  std::fwrite(converted_.data(), 1, converted_.size() - out_left, file);
}

}  // namespace trh2avd
