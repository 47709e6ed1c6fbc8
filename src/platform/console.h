#pragma once
// Every message of the converter is composed as CP932 (Shift-JIS) bytes and
// handed to one Console. It has two channels: the console text (standard
// output, which scripts compare byte for byte) and notes for the person
// watching (standard error: hints, progress, the summary). Where the bytes
// go, and in which encoding, is the business of the implementation: the
// terminal one transcodes for the locale, a test one keeps the bytes.

#include <cstdarg>
#include <string>
#include <string_view>

namespace trh2avd {

// Replaces `out` with the text printf would write for `format` and `args`.
void FormatInto(std::string& out, const char* format, va_list args);

// The length of the longest start of `cp932` that fills at most `columns`
// columns, never ending inside a double-byte character. A CP932 character
// takes as many columns as it has bytes.
size_t Cp932FittingLength(std::string_view cp932, size_t columns);

class Console {
 public:
  virtual ~Console() = default;
  // The console text.
  virtual void Write(std::string_view cp932) = 0;
  // A note beside the console text.
  virtual void WriteNote(std::string_view cp932) = 0;
  // One line of progress that the next one replaces; an empty line removes
  // it. Consoles that cannot rewrite a line in place show none.
  virtual void SetStatusLine(std::string_view /*cp932*/) {}
  // The columns a status line may fill without the terminal wrapping it;
  // 0 when there is no limit (no status line, or nothing to fit).
  virtual size_t StatusColumns() { return 0; }
  // printf-style composition; the format and its arguments are CP932 bytes.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::string scratch_;
};

// Keeps everything written, for tests and for callers that want the text.
class CapturingConsole final : public Console {
 public:
  void Write(std::string_view cp932) override { text_.append(cp932); }
  void WriteNote(std::string_view cp932) override { notes_.append(cp932); }
  const std::string& Text() const { return text_; }
  const std::string& Notes() const { return notes_; }
  void Clear() {
    text_.clear();
    notes_.clear();
  }

 private:
  std::string text_;
  std::string notes_;
};

}  // namespace trh2avd
