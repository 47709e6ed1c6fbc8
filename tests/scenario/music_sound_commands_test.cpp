/*
 * Tests the music and sound commands. Command 32 names a track BGM_ plus a number of at least two
 * digits, and 33 always gives the same bytes. Command 34 looks a sound name up by index: indexes 0
 * and 47 give an empty name, while 48 and 65535 also print a message. Command 35's string is read
 * and dropped, and past the output buffer the message comes between the command bytes and the
 * name.
 */
#include "scenario/music_sound_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;

// 7 becomes BGM_07 while 123 and 65535 keep all their digits. Command 35 writes nothing, so the
// goto after it is the only output.
TEST(MusicSoundCommandsTest, TranslateByteExact) {
  ExpectTranslations({
      {"32: track 7", "32 00 07", "0E 01 42 47 4D 5F 30 37 00"},
      {"32: track 12", "32 00 0C", "0E 01 'BGM_12' 00"},
      {"32: track 123", "32 00 7B", "0E 01 'BGM_123' 00"},
      {"32: track 65535", "32 FF FF", "0E 01 'BGM_65535' 00"},
      {"33: fixed", "33", "0E 10 24 06"},
      {"34: index 43", "34 00 2B", "0E 30 'TelephoneRing' 00"},
      {"34: index 1", "34 00 01", "0E 30 '800Engine' 00"},
      {"34: index 9", "34 00 09", "0E 30 'CarBreak&Crash&PastCar' 00"},
      {"34: index 0 is empty", "34 00 00", "0E 30 00"},
      {"34: index 47 is empty", "34 00 2F", "0E 30 00"},
      {"35: an empty string takes 1 byte", "35 00 01 00 00", "1C 00 00 00 00"},
      {"35: a string is skipped", "35 'abc' 00 01 00 00", "1C 00 00 00 00"},
  });
  ExpectTranslations({
      {"34: index 48 has no name", "34 00 30", "0E 30 00", "********** Bad sound effect : 48\n"},
      {"34: index 65535 has no name", "34 FF FF", "0E 30 00", "********** Bad sound effect : 65535\n"},
  });
}

TEST(MusicSoundCommandsTest, AnUnknownSoundIsReportedBetweenTheCommandBytesAndItsName) {
  // The two OutByte lines are 0E and 30, and OutStr is the empty name written after the message.
  const auto t = test::TranslateScript(test::AfterOverflow(test::Hex("34 00 30")));
  EXPECT_TRUE(t.console.ends_with("Error : OutBuffer overflow @ OutByte\n"
                                  "Error : OutBuffer overflow @ OutByte\n"
                                  "********** Bad sound effect : 48\n"
                                  "Error : OutBuffer overflow @ OutStr\n"));
}

}  // namespace
}  // namespace trh2avd
