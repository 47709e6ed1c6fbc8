/*
 * Checks byte for byte how the background commands 3E, 3D and 3F translate. Each case gives a
 * description, input bytes and expected output bytes, in hex with quoted text. ExpectTranslations
 * runs every case through the scenario fixture.
 */
#include "scenario/background_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;

// The output of a 3E whose name counts as no picture. A fixed name takes the place of the given
// one.
constexpr const char* kNoPicture = "0B 30 59 01 11 4E 4F 00 0B 05 40 11 12";

// The cases show that names are upper-cased and cut at the first dot. Matching of the no-picture
// names ignores case and extension but compares the whole name, so MATH10 is not MATH1. A 40-byte
// name is not shortened.
TEST(BackgroundCommandsTest, TranslateByteExact) {
  ExpectTranslations({
      {"3E: upper-cased without extension, 11 bytes", "3E 'bak_10.moe' 00 01 00 00",
       "0B 30 59 01 11 42 41 4B 5F 31 30 00 0B 05 40 11 12 1C 00 00 00 00"},
      {"3E: bak_02.moe is no picture", "3E 'bak_02.moe' 00", kNoPicture},
      {"3E: BAK_02 is no picture", "3E 'BAK_02' 00", kNoPicture},
      {"3E: Bak_01s.Moe is no picture", "3E 'Bak_01s.Moe' 00", kNoPicture},
      {"3E: math1 is no picture", "3E 'math1' 00", kNoPicture},
      {"3E: min_03b.x is no picture", "3E 'min_03b.x' 00", kNoPicture},
      {"3E: bak_03 and bak_32 are no picture", "3E 'bak_03' 00 3E 'BAK_32.MOE' 00",
       "0B 30 59 01 11 4E 4F 00 0B 05 40 11 12 0B 30 59 01 11 4E 4F 00 0B 05 40 11 12"},
      {"3E: MATH10 is not MATH1", "3E 'MATH10' 00", "0B 30 59 01 11 'MATH10' 00 0B 05 40 11 12"},
      {"3E: cut at the first dot", "3E 'a.b.moe' 00", "0B 30 59 01 11 41 00 0B 05 40 11 12"},
      {"3E: a name of 40 bytes is kept whole",
       "3E 'abcdefghijklmnopqrstuvwxyzabcdefghijklmn.moe' 00",
       "0B 30 59 01 11 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN' 00 0B 05 40 11 12"},
      {"3D: the picture again", "3D", "0B 30 0B 05 40 11 12"},
      {"3F: no background", "3F", "0B 30 59 01 11 4E 4F 00 68 01 11 10 10 10 0B 05 2A 00 12"},
  });
}

}  // namespace
}  // namespace trh2avd
