/*
 * Checks the scenario translator through the fixture's TranslateScript and ExpectTranslations,
 * which feed script bytes in and compare the emitted code, the console text and the failed flag.
 * Jump operands name source offsets and come out as offsets into the emitted code, forward ones
 * included. Unknown command bytes and operands cut off by the script's end are covered as well.
 */
#include "scenario/scenario_translator.h"

#include <gtest/gtest.h>

#include "common/cp932_text.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;
using test::Hex;
using test::TranslateScript;

TEST(JumpResolutionTest, TargetsResolveToTheCodeOffsetOfTheirCommand) {
  // In the first case the word 0x0003 names source offset 3, the second jump, which starts after
  // the first's five emitted bytes, so it becomes 05 00 00 00. A target at the script's end, or
  // past it like 0xFF00, resolves to the code length, 5 or 10 here.
  ExpectTranslations({
      {"forward, then backward to the start", "01 00 03 01 00 00", "1C 05 00 00 00 1C 00 00 00 00"},
      {"two jumps to one target", "01 00 06 01 00 06 01 00 00", "1C 0A 00 00 00 1C 0A 00 00 00 1C 00 00 00 00"},
      {"a target that emits nothing lands on what follows", "01 00 03 0C 00 00 00 00 01 00 00",
       "1C 05 00 00 00 1C 00 00 00 00"},
      {"the script's end leads to the end of the code", "01 00 03", "1C 05 00 00 00"},
      {"beyond the script's end too", "01 FF 00 01 00 00", "1C 0A 00 00 00 1C 00 00 00 00"},
  });
}

TEST(JumpResolutionTest, TargetInsideACommandIsReportedAndLeftZero) {
  std::vector<uint8_t> script = Hex("01 01 A2");
  // The opening jump takes 3 bytes and the 82 five-byte 0C commands take 410, so the tail starts
  // at 413 and 0x01A2 = 418 is the last operand byte of the command at 416.
  for (int i = 0; i < 82; ++i) script.insert(script.end(), {0x0C, 0, 0, 0, 0});
  const auto tail = Hex("03 00 00 05 00 00 06");  // covers source offsets 413 to 419
  script.insert(script.end(), tail.begin(), tail.end());
  const auto t = TranslateScript(script);
  EXPECT_EQ(t.code, Hex("1C 00 00 00 00 57 15 10 15"));
  EXPECT_EQ(t.console, "******************* Jump point (0x01a2) not found!!!!!\n");
  EXPECT_FALSE(t.failed);
}

TEST(ScenarioTranslatorTest, HeaderCarriesTheCodeLength) {
  std::vector<uint8_t> script;
  for (int i = 0; i < 200; ++i) script.insert(script.end(), {0x01, 0x00, 0x00});  // 200 jumps of 5 bytes
  const auto t = TranslateScript(script);
  std::string code;
  for (int i = 0; i < 200; ++i) code += "1C 00 00 00 00 ";
  EXPECT_EQ(t.scenario, test::ExpectedScenario(code));
  // 200 × 5 = 1000 = 0x3E8 bytes of code, stored little-endian after kScenarioLengthOffset.
  EXPECT_EQ(std::vector<uint8_t>(t.scenario.begin() + kScenarioLengthOffset, t.scenario.begin() + kScenarioHeaderSize),
            Hex("E8 03 00 00"));
}

TEST(ScenarioTranslatorTest, UnknownCommandBytesAreEachReportedAndFailTheScript) {
  const auto t = TranslateScript(Hex("00 01 00 00 04 FF"));
  EXPECT_TRUE(t.failed);
  const std::string failed(kConversionFailedLine);
  // Each unknown byte gets its own report, a blank line and kConversionFailedLine.
  EXPECT_EQ(t.console, "*************** Unkown Command 0x00\n\n" + failed +
                           "*************** Unkown Command 0x04\n\n" + failed +
                           "*************** Unkown Command 0xFF\n\n" + failed);
  EXPECT_EQ(t.code, Hex("1C 00 00 00 00"));  // the bytes after an unknown one are read as commands
}

TEST(ScenarioTranslatorTest, EveryByteWithoutATranslatorIsUnknown) {
  // Each byte outside this list, translated alone, sets the failed flag; each byte inside it does
  // not.
  const std::vector<int> known = {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 20, 21, 22, 30, 31, 32, 33, 34, 35,
                                  40, 41, 50, 51, 52, 53, 60, 61, 62, 63, 240};
  for (int byte = 0; byte < 256; ++byte) {
    const bool is_known = std::find(known.begin(), known.end(), byte) != known.end();
    const auto t = TranslateScript({static_cast<uint8_t>(byte)});
    EXPECT_EQ(t.failed, !is_known) << byte;
  }
}

TEST(ScenarioTranslatorTest, CommandCutOffByTheScriptsEndReadsZeros) {
  // Operand bytes past the end read as zero, so the bare jump targets source offset 0, which is
  // itself.
  ExpectTranslations({
      {"jump without its operand goes to offset 0", "01", "1C 00 00 00 00"},
      {"value without its triple", "03 00 00 05", "57 15 10 5F FF FF FF FF"},
  });
}

}  // namespace
}  // namespace trh2avd
