#pragma once
// The console of a real run: standard output, in the terminal's encoding.
// On Windows a console gets the text as wide characters (whatever its code
// page), and a file or pipe the bytes unchanged, with "\n" line ends.

#include <cstdio>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <iconv.h>
#endif

#include "platform/console.h"

namespace trh2avd {

class TerminalConsole final : public Console {
 public:
  // codeset: the character set to show the text in, as nl_langinfo(CODESET)
  // names it. Notes go to `notes` (standard error) in the same encoding; a
  // status line is drawn there only when `notes` is a terminal.
  TerminalConsole(std::FILE* out, std::FILE* notes, std::string_view codeset);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Write(std::string_view cp932) override;
  void WriteNote(std::string_view cp932) override;
  void SetStatusLine(std::string_view cp932) override;
  // The terminal's width less one (the last column would wrap on some
  // terminals), read again after every change of the window's size.
  size_t StatusColumns() override;

  // Sets the process locale from the environment and returns its codeset.
  static std::string LocaleCodeset();
  // The codeset to show text in: the locale's, except that a terminal in
  // the plain C locale gets UTF-8, which nearly every terminal shows.
  static std::string DisplayCodeset(std::string_view locale_codeset, bool out_is_terminal);

 private:
  void WriteTo(std::FILE* file, std::string_view cp932);
  void ClearStatus();
  void DrawStatus();
  void WriteTranscoded(std::FILE* file, std::string_view cp932);

  std::FILE* out_;
  std::FILE* notes_;
#ifdef _WIN32
  std::wstring converted_;
  size_t status_drawn_columns_ = 0;  // what the next redraw must blank
#else
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  std::string converted_;
#endif
  bool status_enabled_ = false;
  std::string status_;  // CP932, as last set
  bool status_shown_ = false;
  size_t status_columns_ = 0;
  int window_changes_seen_ = -1;  // of the count the SIGWINCH handler keeps
};

}  // namespace trh2avd
