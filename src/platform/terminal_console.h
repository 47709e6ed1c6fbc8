#pragma once
// The console of a real run: standard output, in the terminal's encoding.

#include <cstdio>
#include <string>
#include <string_view>

#include <iconv.h>

#include "platform/console.h"

namespace trh2avd {

class TerminalConsole final : public Console {
 public:
  // codeset: the locale's character set as nl_langinfo(CODESET) names it.
  // Notes go to `notes` (standard error) in the same encoding.
  TerminalConsole(std::FILE* out, std::FILE* notes, std::string_view codeset);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Write(std::string_view cp932) override;
  void WriteNote(std::string_view cp932) override;

  // Sets the process locale from the environment and returns its codeset.
  static std::string LocaleCodeset();

 private:
  void WriteTo(std::FILE* file, std::string_view cp932);
  void WriteTranscoded(std::FILE* file, std::string_view cp932);

  std::FILE* out_;
  std::FILE* notes_;
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  std::string converted_;
};

}  // namespace trh2avd
