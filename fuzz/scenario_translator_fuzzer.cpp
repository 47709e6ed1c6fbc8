// Any bytes as a scenario script, translated among a small list of
// scenarios, twice with one translator as the converter translates script
// after script: the header's length field tells the bytecode's length, a
// script without unknown commands has every jump operand inside its code
// and its bytecode reads back whole, every jump on a command, and
// translating again gives the same bytes (nothing of one script stays
// behind in the buffers that are reused).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "fuzz_checks.h"
#include "platform/console.h"
#include "reporting/problem_log.h"
#include "scenario/bytecode_reader.h"
#include "scenario/scenario_translator.h"
#include "stages/script_problem_report.h"

using namespace trh2avd;

namespace {

constexpr const char* kScriptPath = "game/MES/S1_01_01.SIO";

void CheckScenario(const ScenarioTranslator& translator, const TranslationResult& result,
                   const std::vector<JumpFixup>& fixups) {
  const std::span<const uint8_t> output = translator.Output();
  fuzz::Require(output.size() >= kScenarioHeaderSize);
  const size_t code_length = output.size() - kScenarioHeaderSize;
  fuzz::Require(GetU32LE(output, kScenarioLengthOffset) == code_length);
  if (result.unknown_command) return;  // such a scenario is never stored
  for (const JumpFixup& jump : fixups) {
    fuzz::Require(jump.operand_pos >= kScenarioHeaderSize && jump.operand_pos + 4 <= output.size());
    const auto target = static_cast<int32_t>(GetU32LE(output, jump.operand_pos));
    fuzz::Require(target >= 0 && static_cast<size_t>(target) <= code_length);
  }
  const DecodedBytecode decoded = ReadBytecode(output.subspan(kScenarioHeaderSize));
  fuzz::Require(decoded.complete);
  fuzz::Require(FindStrayJumps(decoded.commands, code_length).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> script(data, size);
  CapturingConsole console;
  ProblemLog problems(console);
  ScriptProblemReport report(problems);
  report.SetScript(kScriptPath);
  ScenarioTranslator translator(report);
  translator.SetScenarioFileList({"MAIN.SIO", "S1_01_01.SIO", "END.SIO"});

  const TranslationResult first = translator.TranslateScenario(script);
  CheckScenario(translator, first, translator.Code().Fixups());
  const std::vector<uint8_t> first_output(translator.Output().begin(), translator.Output().end());

  const TranslationResult second = translator.TranslateScenario(script);
  CheckScenario(translator, second, translator.Code().Fixups());
  fuzz::Require(second.unknown_command == first.unknown_command);
  fuzz::Require(std::ranges::equal(translator.Output(), first_output));
  return 0;
}
