/*
 * Tests how the character command becomes bytecode. CharacterPicturesFor maps an id to face and
 * body picture names. Command 0x3C, a count byte and then 32-bit big-endian ids, becomes a clear
 * followed by a picture list whose entries carry each picture's place. Bad slot counts, unusual
 * ids, ids past the last character and negative ids each print a console line. A case with many
 * slots checks that the list's count byte and its entries stop at 255.
 */
#include "scenario/character_commands.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;
using test::Translation;
using test::TranslateScript;

// The console lines below split an id as id / 10000, (id / 100) % 100 and (id % 100) · 10. So
// 69502 gives 6, 95 and 20, matching MIO_F95 and MIO_B020.
TEST(CharacterPicturesTest, EveryPictureRule) {
  struct Case {
    int32_t id;
    const char* face;
    const char* body;
    // Defaults to false, so only the cases flagged true expect an unusual id.
    bool unusual = false;
  };
  for (const Case& c : std::initializer_list<Case>{
           // SAT and YUI: no face, body P.
           {1203, "", "SAT_B012"},
           {150700, "", "YUI_B007"},
           // IZA: no face, body P + 10 below 10.
           {80503, "", "IZA_B015"},
           {81203, "", "IZA_B012"},
           // MIO, every tens digit.
           {60702, "MIO_F07", "MIO_B021"},
           {61702, "MIO_F07", "MIO_B021"},
           {62702, "MIO_F07", "MIO_B022"},
           {63702, "MIO_F27", "MIO_B023"},
           {64702, "MIO_F27", "MIO_B024"},
           {65702, "MIO_F17", "MIO_B021"},
           {66702, "MIO_F17", "MIO_B023"},
           {67502, "MIO_F35", "MIO_B023"},
           {68502, "MIO_F35", "MIO_B024"},
           {69502, "MIO_F95", "MIO_B020", true},
           // The others, every tens digit.
           {160305, "MIA_F03", "MIA_B051"},
           {11305, "AIN_F03", "AIN_B051"},
           {42310, "CHI_F23", "CHI_B102"},
           {23310, "YUU_F03", "YUU_B103"},
           {104410, "NOZ_F24", "NOZ_B104"},
           {35502, "MIN_F55", "MIN_B020", true},
           {79902, "KAO_F99", "KAO_B020", true},
           // MAY_B012 does not exist; id 0 has no body.
           {52001, "MAY_F20", ""},
           {0, "", ""},
       }) {
    const CharacterPictures p = CharacterPicturesFor(c.id);
    EXPECT_TRUE(p.known) << c.id;
    EXPECT_EQ(p.F, c.face) << c.id;
    EXPECT_EQ(p.B, c.body) << c.id;
    EXPECT_EQ(p.unusual, c.unusual) << c.id;
  }
}

// Ids are big-endian: 00 02 72 31 is 160305 (MIA) and 00 00 A5 46 is 42310 (CHI). One slot is
// placed at "28 07", that is 8 + 7·16 = 120. Two slots are placed at 0 ("10") and at "20 0F", that
// is 15·16 = 240.
TEST(CharacterCommandTest, TranslatesByteExact) {
  ExpectTranslations({
      {"one slot", "3C 01 00 02 72 31",
       "0B 30 0B 22 02 40 11 12 03 4D 49 41 5F 46 30 33 00 10 10 2F 18 2F 1D 28 07 10 "
       "03 4D 49 41 5F 42 30 35 31 00 10 10 2F 18 2F 1D 28 07 10"},
      {"id 0 gives no entry", "3C 01 00 00 00 00", "0B 30 0B 22 00 40 11 12"},
      {"an empty first slot still moves the second to 240", "3C 02 00 00 00 00 00 00 A5 46",
       "0B 30 0B 22 02 40 11 12 03 'CHI_F23' 00 10 10 2F 18 2F 1D 20 0F 10 03 'CHI_B102' 00 10 10 2F 18 2F 1D 20 0F 10"},
      {"two slots", "3C 02 00 02 72 31 00 00 A5 46",
       "0B 30 0B 22 04 40 11 12 03 'MIA_F03' 00 10 10 2F 18 2F 1D 10 10 03 'MIA_B051' 00 10 10 2F 18 2F 1D 10 10 "
       "03 'CHI_F23' 00 10 10 2F 18 2F 1D 20 0F 10 03 'CHI_B102' 00 10 10 2F 18 2F 1D 20 0F 10"},
  });
  // With three slots, every picture goes at 0. 00 00 04 B3 is 1203 and 00 02 4C AC is 150700,
  // bodies only. 0x00029810 is 170000, past the last character, so it gives no entry, and FF FF FF
  // FF reads as -1.
  ExpectTranslations({
      {"three slots all at 0", "3C 03 00 00 04 B3 00 00 00 00 00 02 4C AC",
       "0B 30 0B 22 02 40 11 12 03 'SAT_B012' 00 10 10 2F 18 2F 1D 10 10 03 'YUI_B007' 00 10 10 2F 18 2F 1D 10 10",
       "********** Bad charactor nums : 3\n"},
      {"no slots", "3C 00", "0B 30 0B 22 00 40 11 12", "********** Bad charactor nums : 0\n"},
      {"unusual id: message, both pictures", "3C 01 00 01 0F 7E",
       "0B 30 0B 22 02 40 11 12 03 'MIO_F95' 00 10 10 2F 18 2F 1D 28 07 10 03 'MIO_B020' 00 10 10 2F 18 2F 1D 28 07 10",
       "********** Bad charactor ID : 69502 (6 95 20)\n"},
      {"id past the last character", "3C 01 00 02 98 10", "0B 30 0B 22 00 40 11 12",
       "********** Bad charactor ID : 170000 (17 0 0)\n"},
      {"negative id, and the next slot still moves", "3C 02 FF FF FF FF 00 00 A5 46",
       "0B 30 0B 22 02 40 11 12 03 'CHI_F23' 00 10 10 2F 18 2F 1D 20 0F 10 03 'CHI_B102' 00 10 10 2F 18 2F 1D 20 0F 10",
       "********** Bad charactor ID : -1 (0 0 -10)\n"},
  });
}

TEST(ShowCharactersTest, PictureCountStopsAtWhatItsByteHolds) {
  // 200 slots of a character with a face and a body: 400 pictures, but the
  // count byte holds 255, and the player reads exactly that many entries.
  std::vector<uint8_t> script = {0x3C, 200};
  for (int slot = 0; slot < 200; ++slot) script.insert(script.end(), {0x00, 0x02, 0x72, 0x31});
  const Translation result = TranslateScript(script);
  ASSERT_GT(result.code.size(), 4u);
  EXPECT_EQ(result.code[4], 255);
  size_t entries = 0;
  // Every picture name here, face or body, begins with "MIA_". So counting its occurrences counts
  // the entries written.
  for (size_t at = 0; at + 8 <= result.code.size(); ++at) {
    if (std::string_view(reinterpret_cast<const char*>(&result.code[at]), 4) == "MIA_") ++entries;
  }
  EXPECT_EQ(entries, 255u);
  EXPECT_EQ(result.console, "********** Bad charactor nums : 200\n");
}

}  // namespace
}  // namespace trh2avd
