/*
 * Tests how source jumps, variable setting and the fixed loop become bytecode. Command 0x03 takes
 * a bank byte, an index word, a value kind and a value word. A constant is stored one lower, and a
 * variable value is first copied through variable 800. A scenario jump looks its script up by
 * name, ignoring case, in the file list, and uses position + 1 as the number; a name not found
 * gives 0 and a console line. Past the output buffer, the overflow lines and the not-found line
 * keep the order of the command's steps.
 */
#include "scenario/jump_variable_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;
using test::Hex;
using test::TranslateScript;

// 6 becomes "15" (packed 5) and 0 becomes "5F FF FF FF FF" (-1). Command 08's nine words go to
// variables 41 to 49, with "29 02" as 9 + 2·16 = 41. The loop's targets are absolute: after a
// 5-byte goto they move from 34 and 9 to 39 and 14. Command 0C consumes four bytes and writes
// nothing.
TEST(JumpVariableCommandsTest, TranslateByteExact) {
  ExpectTranslations({
      {"03: constant", "03 00 00 05 00 00 06", "57 15 10 15"},
      {"03: constant 0 gives -1", "03 00 00 07 00 00 00", "57 17 10 5F FF FF FF FF"},
      {"03: bank 1 keeps the index", "03 01 00 05 00 00 06", "57 15 10 15"},
      {"03: variable 23 into 1005", "03 02 00 05 01 00 17", "49 20 32 27 01 3D 20 32 11 57 2D 3E 10 A0 32"},
      {"03: variable 0", "03 01 00 05 01 00 00", "49 20 32 10 3D 20 32 11 57 15 10 A0 32"},
      {"03: variable 1000", "03 01 00 05 02 00 00", "49 20 32 28 3E 3D 20 32 11 57 15 10 A0 32"},
      {"08: nine zeros", "08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "3B 29 02 10 3B 2A 02 10 3B 2B 02 10 3B 2C 02 10 3B 2D 02 10 3B 2E 02 10 3B 2F 02 10 3B 20 03 10 3B 21 03 10"},
      {"08: values", "08 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 01 2C",
       "3B 29 02 11 3B 2A 02 12 3B 2B 02 13 3B 2C 02 14 3B 2D 02 15 3B 2E 02 16 3B 2F 02 17 3B 20 03 18 3B 21 03 2C 12"},
      {"0B at the start", "0B",
       "3B 20 32 26 01 3B 10 25 01 49 21 32 A0 32 49 22 32 90 15 28 52 21 32 22 32 29 22 00 00 00 "
       "49 10 20 32 3C 20 32 11 15 28 44 20 32 2C 01 29 09 00 00 00"},
      {"0B after a jump", "01 00 00 0B",
       "1C 00 00 00 00 3B 20 32 26 01 3B 10 25 01 49 21 32 A0 32 49 22 32 90 15 28 52 21 32 22 32 29 27 00 00 00 "
       "49 10 20 32 3C 20 32 11 15 28 44 20 32 2C 01 29 0E 00 00 00"},
      {"0C is read and dropped", "0C 12 34 56 78 01 00 00", "1C 00 00 00 00"},
  });
}

// The list holds MAIN.SIO and S2 to S12, so main.sio is scenario 1 ("11") and s12.Sio, the twelfth
// name, is 12 ("1C").
TEST(JumpVariableCommandsTest, ScenarioJumpFindsTheScriptByNameInAnyCase) {
  std::vector<std::string> files = {"MAIN.SIO"};
  for (int i = 2; i <= 12; ++i) files.push_back(std::string("S").append(std::to_string(i)).append(".SIO"));
  ExpectTranslations(
      {
          {"main.sio is scenario 1", "02 'main.sio' 00", "16 01 11"},
          {"the twelfth name", "02 's12.Sio' 00 01 00 00", "16 01 1C 1C 00 00 00 00"},
      },
      files);

  const std::string long_name(40, 'x');
  struct Case {
    std::string name;
    std::string shown;
  };
  // The message shows the name in uppercase, and the 40-character name is shown whole.
  for (const Case& c : {Case{"nope.sio", "NOPE.SIO"}, Case{long_name, std::string(40, 'X')}}) {
    const auto t = TranslateScript(test::CommandWithString(0x02, c.name), files);
    EXPECT_EQ(t.code, Hex("16 01 10"));
    EXPECT_EQ(t.console, "******************** Error!!! Global jump file (" + c.shown + ") not found\n");
  }
}

TEST(JumpVariableCommandsTest, LongNamesTakePartWhole) {
  const std::string long_name(35, 'A');
  // The 35-character name is second in the list, so it becomes scenario 2, "16 01 12".
  const auto t = TranslateScript(test::CommandWithString(0x02, long_name), {"MAIN.SIO", long_name});
  EXPECT_EQ(t.code, Hex("16 01 12"));
}

// Past the player's buffer every emit reports itself, so the console shows
// where the "not found" line falls among the command's own bytes.
TEST(JumpVariableCommandsTest, OverflowLinesOfAScenarioJumpComeInOrderOfItsSteps) {
  const auto t = TranslateScript(test::AfterOverflow(test::CommandWithString(0x02, "nope.sio")), {"MAIN.SIO"});
  EXPECT_TRUE(t.console.ends_with("Error : OutBuffer overflow @ OutByte\n"
                                  "Error : OutBuffer overflow @ OutByte\n"
                                  "******************** Error!!! Global jump file (NOPE.SIO) not found\n"
                                  "Error : OutBuffer overflow @ OutNum\n"));
  // Even past the buffer, the code still ends with the command's bytes, 16 01 and scenario number
  // 0.
  EXPECT_EQ(std::vector<uint8_t>(t.code.end() - 3, t.code.end()), Hex("16 01 10"));
}

}  // namespace
}  // namespace trh2avd
