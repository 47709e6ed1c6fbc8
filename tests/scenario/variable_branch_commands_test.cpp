/*
 * Checks the calculation commands 0x14 to 0x16 and the branch commands 0x1E to 0x23 and 0x29 byte
 * for byte through the fixture. Most cases give a variable operand and then a value operand as
 * ScriptReader decodes them. 0x29 takes a variable and then a list of cases ended by FF, and
 * branch targets are resolved to code offsets like jumps.
 */
#include "scenario/variable_branch_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;

TEST(VariableBranchCommandsTest, CalculationsTranslateByteExact) {
  // As a value, 02 FC 18 wraps to variable 0, while as the first operand it stays 65536. A 0x16
  // part number of 3 emits the same eight prefix bytes that a 0x0A title loses.
  ExpectTranslations({
      {"14: bank 2, constant", "14 02 00 05 00 00 03", "3C 2D 3E 13"},
      {"14: variable", "14 01 00 07 01 00 07", "4A 17 17"},
      {"14: variable 1007", "14 01 00 07 02 00 07", "4A 17 2F 3E"},
      {"14: 64536 + 1000 wraps to variable 0", "14 01 00 07 02 FC 18", "4A 17 10"},
      {"14: bank 2 index 64536 is 65536", "14 02 FC 18 00 00 00", "3C 30 00 10 10"},
      {"15: subtract, then reset below 1", "15 01 00 05 00 00 03",
       "3D 15 13 15 28 47 15 10 29 10 00 00 00 3B 15 10"},
      {"15: variable form after a jump", "01 00 00 15 01 00 05 01 00 03",
       "1C 00 00 00 00 4B 15 13 15 28 47 15 10 29 15 00 00 00 3B 15 10"},
      {"16: part 3", "16 01 00 FF 00 00 03",
       "3B 2F 0F 13 59 01 16 91 E6 82 52 95 94 81 40 00 60 04 10 03 16 10 03 15 00"},
      {"16: part 0 is an empty title", "16 01 00 FF 00 00 00", "3B 2F 0F 10 59 01 16 00 60 04 10 03 16 10 03 15 00"},
      {"16: variable 1255 has no title", "16 02 00 FF 00 00 03", "3B 27 4E 13"},
      {"16: variable value", "16 00 00 05 01 00 07", "49 15 17"},
  });
}

TEST(VariableBranchCommandsTest, BranchesTranslateByteExact) {
  // In the 0x1E case the target 0x000A is the 0C command, which emits nothing, so it resolves to
  // 15, the end of the 15-byte code. In the two-case 0x29 list both targets 0x000F land on 20 the
  // same way, and 0x20 to 0x22 each jump to the end of their own 15-byte block.
  ExpectTranslations({
      {"1E: no second target, both land on the next command", "1E 01 00 05 00 00 03 00 0A FF 0C 00 00 00 00",
       "15 28 3B 15 13 29 0F 00 00 00 1C 0F 00 00 00"},
      {"23: variable form with a second target", "23 01 00 05 01 00 03 00 00 00 0C 77 0C 00 00 00 00",
       "15 28 53 15 13 29 0F 00 00 00 1C 00 00 00 00"},
      {"1F: last command of its script", "1F 01 00 05 00 00 03 00 00 FF",
       "15 28 3A 15 13 29 0F 00 00 00 1C 00 00 00 00"},
      {"20 to 22: their codes", "20 00 00 01 00 00 00 00 00 FF 21 00 00 01 01 00 00 00 00 FF 22 00 00 01 00 00 00 00 00 FF",
       "15 28 46 11 10 29 0F 00 00 00 1C 00 00 00 00 15 28 55 11 10 29 1E 00 00 00 1C 00 00 00 00 "
       "15 28 44 11 10 29 2D 00 00 00 1C 00 00 00 00"},
      {"29: empty list takes 4 operand bytes", "29 01 00 05 FF 01 00 00", "1C 00 00 00 00"},
      {"29: two cases", "29 01 00 05 00 0F 00 00 01 00 0F 01 00 02 FF 0C 00 00 00 00",
       "15 28 3A 15 11 29 14 00 00 00 15 28 48 15 12 29 14 00 00 00"},
      {"29: a list cut off by the script's end", "29 01 00 05 00 0F 00 00 01",
       "15 28 3A 15 11 29 0A 00 00 00"},
  });
}

}  // namespace
}  // namespace trh2avd
