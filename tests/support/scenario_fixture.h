#pragma once
// Translating small scripts written as hex in the tests.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trh2avd::test {

// "0B 30 'NO' 00": hex bytes, with text in single quotes taken as it is.
std::vector<uint8_t> Hex(std::string_view text);

// A command byte followed by a NUL-terminated string operand.
std::vector<uint8_t> CommandWithString(uint8_t command, std::string_view text);

// A whole scenario as the converter stores it: the header, with the length
// of `code_hex`, then the code.
std::vector<uint8_t> ExpectedScenario(std::string_view code_hex);

struct Translation {
  std::vector<uint8_t> scenario;  // header and bytecode
  std::vector<uint8_t> code;      // bytecode alone
  std::string console;
  bool failed = false;
};

// `command` behind a text that has already taken the scenario past the
// player's buffer, so that every emit of `command` reports itself.
std::vector<uint8_t> AfterOverflow(const std::vector<uint8_t>& command);

// Every translation is read back: the bytecode must decode from its first
// command to its last byte, with every jump on a command.
void ExpectReadsBack(std::span<const uint8_t> code);

Translation TranslateScript(const std::vector<uint8_t>& script,
                            const std::vector<std::string>& scenario_files = {});

// A table row: the script, and the bytecode it must give.
struct ScriptCase {
  const char* what;
  const char* script;
  const char* code;
  const char* console = "";
};

// Checks every row, naming the row that fails.
void ExpectTranslations(std::initializer_list<ScriptCase> cases,
                        const std::vector<std::string>& scenario_files = {});

}  // namespace trh2avd::test
