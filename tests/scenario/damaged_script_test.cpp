// Scripts of random command bytes and operands, cut anywhere: translation
// reads nothing outside the script (the sanitizer build checks every
// access), and every scenario it gives is whole.

#include <gtest/gtest.h>

#include <random>

#include "common/bytes.h"
#include "scenario/scenario_translator.h"
#include "stages/script_problem_report.h"

namespace trh2avd {
namespace {

TEST(DamagedScriptTest, RandomScriptsTranslateWithinTheirBuffers) {
  static constexpr uint8_t kCommands[] = {1,  2,  3,  5,  7,  8,  9,  10, 11, 12, 20, 21, 22, 30, 31, 32,
                                          33, 34, 35, 40, 41, 50, 51, 52, 53, 60, 61, 62, 63, 240, 0xFF, 0};
  std::mt19937 rng(99);
  CapturingConsole console;
  ProblemLog problems(console);
  ScriptProblemReport report(problems);
  report.SetScript("MES/RANDOM.SIO");
  ScenarioTranslator translator(report);
  translator.SetScenarioFileList({"MAIN.SIO"});
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> script(rng() % 48);
    for (uint8_t& b : script) b = (rng() % 2) ? kCommands[rng() % std::size(kCommands)] : static_cast<uint8_t>(rng());
    translator.TranslateScenario(script);
    const auto out = translator.Output();
    ASSERT_GE(out.size(), kScenarioHeaderSize);
    ASSERT_EQ(GetU32LE(out, kScenarioLengthOffset), out.size() - kScenarioHeaderSize);
    console.Clear();
  }
}

}  // namespace
}  // namespace trh2avd
