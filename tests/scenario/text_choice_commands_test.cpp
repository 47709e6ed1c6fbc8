/*
 * Checks the text command 0xF0 and the choice command 0x28 byte for byte through the fixture. Text
 * is rewritten character by character and split at colons, while a choice list emits its texts
 * unchanged and its targets as code offsets resolved like jumps.
 */
#include "scenario/text_choice_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;
using test::Hex;
using test::TranslateScript;

TEST(TextCommandTest, TranslatesByteExact) {
  // 81 46 is the colon here: the bytes before each colon come out as a separate piece followed by
  // 00 02 01. The square 81 A1 grows to the six bytes 81 96 82 4F 82 50.
  ExpectTranslations({
      {"empty text takes one byte", "F0 00 01 00 00", "1C 00 00 00 00"},
      {"only a square", "F0 81 A1 00", "FF 81 96 82 4F 82 50 00 01"},
      {"rewritten characters", "F0 82 A0 81 63 81 79 81 7A 00", "FF 82 A0 81 96 82 4F 82 51 81 69 81 6A 00 01"},
      {"name and speech", "F0 82 A0 81 46 82 A2 00", "FF 81 6B 82 A0 81 6C 00 02 01 FF 81 79 81 7A 82 A2 00 01"},
      {"ends with the colon", "F0 82 A0 81 46 00", "FF 81 6B 82 A0 81 6C 00 02 01 FF 81 79 81 7A 00 01"},
      {"two colons", "F0 82 A0 81 46 82 A2 81 46 82 A4 00",
       "FF 81 6B 82 A0 81 6C 00 02 01 FF 81 6B 81 79 81 7A 82 A2 81 6C 00 02 01 FF 81 79 81 7A 82 A4 00 01"},
      {"odd length: the last byte alone", "F0 82 A0 41 00 01 00 00", "FF 82 A0 41 00 01 1C 00 00 00 00"},
      {"odd length ending in a lead byte", "F0 81 00", "FF 81 00 01"},
      {"text cut off by the script's end", "F0 82 A0", "FF 82 A0 00 01"},
  });
}

TEST(TextCommandTest, LongTextIsNeverCut) {
  std::vector<uint8_t> script = {0xF0};
  for (int i = 0; i < 2000; ++i) script.insert(script.end(), {0x81, 0xA1});  // each grows to 6 bytes
  script.push_back(0);
  const auto t = TranslateScript(script);
  // One leading byte, six for each square and the two closing bytes 00 01.
  ASSERT_EQ(t.code.size(), 1u + 6 * 2000 + 2);
  EXPECT_EQ(t.code.back(), 0x01);
}

TEST(ChoiceCommandTest, TranslatesByteExact) {
  // Targets 15, 0 and 15 come out in order as 24 00 00 00, 00 00 00 00 and 24 00 00 00. Source 15
  // is the 0C command, which emits nothing, so it resolves to 36, the end of the code; a choice
  // text keeps 81 A1 unchanged.
  ExpectTranslations({
      {"no choices", "28 FF", "58 01 27 3E 22 00 23 1E 00 27 3E"},
      {"three choices, texts unchanged, jumps in order",
       "28 00 0F 'a' 00 00 00 'b' 00 00 0F 81 A1 00 FF 0C 00 00 00 00",
       "58 01 27 3E 22 00 FF 61 00 00 FF 62 00 00 FF 81 A1 00 00 23 1E 03 27 3E 24 00 00 00 00 00 00 00 24 00 00 00"},
      {"a list cut off by the script's end", "28 00 00 'a'",
       "58 01 27 3E 22 00 FF 61 00 00 23 1E 01 27 3E 00 00 00 00"},
  });
}

TEST(ChoiceCommandTest, MoreThan255ChoicesKeepTheFirst255) {
  std::vector<uint8_t> script = {0x28};
  for (int i = 0; i < 300; ++i) script.insert(script.end(), {0x00, 0x00, 'x', 0x00});
  script.push_back(0xFF);
  const auto extra = Hex("01 00 00");  // still read as the next command
  script.insert(script.end(), extra.begin(), extra.end());
  const auto t = TranslateScript(script);
  EXPECT_EQ(t.console, "********** Too many choices : 300 (the first 255 are kept)\n");
  // The list opens with six bytes and each kept choice FF 'x' 00 00 takes four. Then come five
  // bytes carrying the count 0xFF, 255 four-byte targets and the trailing jump.
  const size_t list_end = 6 + 255 * 4;
  ASSERT_EQ(t.code.size(), list_end + 5 + 255 * 4 + 5);
  EXPECT_EQ(std::vector<uint8_t>(t.code.begin() + list_end, t.code.begin() + list_end + 5), Hex("23 1E FF 27 3E"));
  EXPECT_EQ(std::vector<uint8_t>(t.code.end() - 5, t.code.end()), Hex("1C 00 00 00 00"));
}

}  // namespace
}  // namespace trh2avd
