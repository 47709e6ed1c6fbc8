#pragma once
// Runs the built converter as a user would: a copy of the binary in a
// folder of its own (so the archive and DATA live there), the game folder's
// path on standard input, the C locale so standard output is CP932 bytes.

#include <filesystem>
#include <string>

namespace trh2avd::test {

struct ConverterResult {
  int exit_status = -1;
  std::string out;  // standard output, bytes as written
};

// Copies the binary into `converter_folder` (once) and runs it there.
ConverterResult RunConverter(const std::filesystem::path& converter_folder, const std::string& stdin_text,
                             const std::string& locale = "C");

}  // namespace trh2avd::test
