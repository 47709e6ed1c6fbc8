/*
 * Helpers for script tests: script bytes written as hex text, expected scenarios, and translation
 * through the converter's own translator with its console captured. TranslateScript also reads
 * back the bytecode it produced, so every test that translates checks that the code decodes.
 * ExpectTranslations runs table rows and compares bytes as hex text.
 */
#include "support/scenario_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "common/bytes.h"
#include "platform/console.h"
#include "reporting/problem_log.h"
#include "scenario/bytecode_reader.h"
#include "scenario/scenario_translator.h"
#include "stages/script_problem_report.h"

namespace trh2avd::test {

// Text between quotes is copied byte for byte, hex digits are read in pairs, and anything else,
// such as a space, is skipped. So "0B 30 'NO' 00" gives 0B 30 4E 4F 00.
std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      const size_t end = text.find('\'', i + 1);
      bytes.insert(bytes.end(), text.begin() + static_cast<long>(i) + 1, text.begin() + static_cast<long>(end));
      i = end + 1;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
      i += 2;
    } else {
      ++i;
    }
  }
  return bytes;
}

std::vector<uint8_t> CommandWithString(uint8_t command, std::string_view text) {
  // The vector has two extra zeroed bytes, one for the command and one left as the terminating
  // NUL. For example, command F0 with "ab" gives F0 61 62 00.
  std::vector<uint8_t> bytes(text.size() + 2, 0);
  bytes[0] = command;
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

// The header is zero apart from its signature, four fixed bytes set to 1 and the code length.
std::vector<uint8_t> ExpectedScenario(std::string_view code_hex) {
  std::vector<uint8_t> scenario(kScenarioHeaderSize, 0);
  const std::string_view magic = "TPC32";
  std::copy(magic.begin(), magic.end(), scenario.begin());
  scenario[40] = scenario[80] = scenario[85] = scenario[90] = 1;
  const auto code = Hex(code_hex);
  PutU32LE(scenario, kScenarioLengthOffset, static_cast<uint32_t>(code.size()));
  scenario.insert(scenario.end(), code.begin(), code.end());
  return scenario;
}

std::vector<uint8_t> AfterOverflow(const std::vector<uint8_t>& command) {
  // The filler is one text command 0xF0 of kOutBufferLimit letters, placed before `command`.
  std::vector<uint8_t> script = CommandWithString(0xF0, std::string(kOutBufferLimit, 'a'));
  script.insert(script.end(), command.begin(), command.end());
  return script;
}

// The console, problem log and report are chained so that reports, named after the fixed script
// path, land in the captured text.
Translation TranslateScript(const std::vector<uint8_t>& script, const std::vector<std::string>& scenario_files) {
  CapturingConsole console;
  ProblemLog problems(console);
  ScriptProblemReport report(problems);
  report.SetScript("MES/TEST.SIO");
  ScenarioTranslator translator(report);
  translator.SetScenarioFileList(scenario_files);
  const TranslationResult outcome = translator.TranslateScenario(script);
  Translation result;
  result.scenario.assign(translator.Output().begin(), translator.Output().end());
  // The bytecode is whatever follows the fixed-size header.
  result.code.assign(result.scenario.begin() + kScenarioHeaderSize, result.scenario.end());
  result.console = console.Text();
  // Only an unknown command marks the translation as failed. Reported problems show up in
  // `console` instead.
  result.failed = outcome.unknown_command;
  ExpectReadsBack(result.code);
  return result;
}

// The bytecode must decode completely. Then each jump whose target is not the start of a command
// adds its own failure, so every stray jump is listed.
void ExpectReadsBack(std::span<const uint8_t> code) {
  const DecodedBytecode decoded = ReadBytecode(code);
  EXPECT_TRUE(decoded.complete) << "the bytecode does not read back: " << decoded.error.what << " at "
                                << decoded.error.offset << " (command at " << decoded.error.command_offset << ")";
  for (const StrayJump& jump : FindStrayJumps(decoded.commands, code.size())) {
    ADD_FAILURE() << "the jump at " << jump.command_offset << " leads to " << jump.target << ", no command";
  }
}

namespace {
std::string HexText(const std::vector<uint8_t>& bytes) {
  std::string text;
  // "%02X " needs three characters and a NUL, so four bytes fit each byte's text. Each byte is
  // followed by a space.
  char byte[4];
  for (uint8_t b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", b);
    text += byte;
  }
  return text;
}
}  // namespace

void ExpectTranslations(std::initializer_list<ScriptCase> cases, const std::vector<std::string>& scenario_files) {
  for (const ScriptCase& c : cases) {
    const Translation t = TranslateScript(Hex(c.script), scenario_files);
    // Comparing as hex text makes a mismatch print readable bytes, and `what` names the failing
    // row.
    EXPECT_EQ(HexText(t.code), HexText(Hex(c.code))) << c.what;
    EXPECT_EQ(t.console, c.console) << c.what;
    EXPECT_FALSE(t.failed) << c.what;
  }
}

}  // namespace trh2avd::test
