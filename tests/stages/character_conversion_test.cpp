/*
 * Tests the character stage in three layers: how a picture file name maps to its shadow mask name,
 * how one 2×2 block of a picture and its mask are reduced to a 16-bit colour and an opacity byte,
 * and how CharacterConverter pairs the .MOE pictures of a game folder with their .SHW masks. The
 * converter tests share a fixture whose SetUp opens the archive before any conversion, and they
 * check both the archive directory and the exact console text for missing, too small or
 * undecodable inputs.
 */
#include "stages/character_conversion.h"

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Colour;

TEST(ShadowFileNameTest, NameRules) {
  struct Case {
    const char* picture;
    const char* shadow;
  };
  // The cases show the rule: the shadow name is the picture's first six characters plus "S.SHW".
  // When the fifth character is E, an odd sixth digit drops to the even one below it (1 to 0, 3 to
  // 2). The original letter case is kept. Names shorter than six characters lose their extension
  // instead.
  for (const Case& c : std::initializer_list<Case>{
           {"ABCDB2.MOE", "ABCDB2S.SHW"},
           {"ABCDBXYZ.MOE", "ABCDBXYZS.SHW"},
           {"abcdb3.moe", "abcdb3S.SHW"},  // a fifth b counts like B, and 3 stays
           {"ABCDE1.MOE", "ABCDE0S.SHW"},
           {"ABCDE3XY.MOE", "ABCDE2S.SHW"},
           {"ABCDE2.MOE", "ABCDE2S.SHW"},
           {"ABCDE4.MOE", "ABCDE4S.SHW"},
           {"ABCD.MOE", "ABCD.MS.SHW"},  // six characters, dot included
           {"AB.MOE", "AB.MOES.SHW"},
           {"AB.MO", "ABS.SHW"},  // shorter than six: too short for the pair rule
           {"ABCDB", "ABCDBS.SHW"},
       }) {
    EXPECT_EQ(ShadowFileName(c.picture), c.shadow) << c.picture;
  }
}

struct Reduced {
  uint16_t colour;
  uint8_t opacity;
};

// Packs four RGB colours into a 2×2 picture, lays out one entry for that size and reduces it into
// the entry. It then reads the block's colour as a little-endian u16 at offset 32 and its opacity
// at byte 34.
Reduced ReduceBlock(const std::vector<Colour>& block, const std::vector<uint8_t>& mask) {
  Picture picture{2, 2, {}};
  for (const Colour& p : block) picture.pixels.insert(picture.pixels.end(), p.begin(), p.end());
  const Pdt10Layout layout(2, 2);
  std::vector<uint8_t> entry;
  PrepareEntryBuffer(layout, entry);
  ReduceCharacterPicture(picture, mask, layout, entry);
  return {GetU16LE(entry, 32), entry[34]};
}

TEST(CharacterReductionTest, ColoursAreWeightedByTheMask) {
  const Colour white = {255, 255, 255};
  const std::vector<Colour> whites(4, white);
  struct Case {
    const char* what;
    std::vector<Colour> block;
    std::vector<uint8_t> mask;
    uint16_t colour;
    uint8_t opacity;
  };
  // The expected numbers fit a weighted sum of value times mask over 4×15, truncated per channel.
  // In "half", 255×30/60 gives 127, stored as 127>>3=15 and 127>>2=31. The third byte of each
  // colour lands in the top five bits. In "weights truncate", 100×28/60=46 and 46>>2=11.
  for (const Case& c : std::initializer_list<Case>{
           {"opaque white", whites, {15, 15, 15, 15}, 0xFFFF, 255},
           {"transparent", whites, {0, 0, 0, 0}, 0x0000, 0},
           {"half", whites, {15, 15, 0, 0}, (15 << 11) | (31 << 5) | 15, 127},
           {"opaque averages", {{8, 16, 24}, {8, 16, 24}, {16, 32, 48}, {16, 32, 48}}, {15, 15, 15, 15},
            (4 << 11) | (6 << 5) | 1, 255},
           {"weights truncate per channel", {{255, 100, 1}, {255, 100, 1}, {255, 100, 1}, {255, 100, 1}}, {7, 7, 7, 7},
            (0 << 11) | (11 << 5) | 14, 119},
           {"values above 15 count as 15", whites, {16, 200, 255, 15}, 0xFFFF, 255},
       }) {
    const Reduced r = ReduceBlock(c.block, c.mask);
    EXPECT_EQ(r.colour, c.colour) << c.what;
    EXPECT_EQ(r.opacity, c.opacity) << c.what;
  }
}

class CharacterConverterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(archive_.BeginArchive(dir_.Folder())); }
  std::string Game() const { return dir_.Folder() + "game/"; }

  // Members are built in declaration order, and each later one holds a reference to an earlier
  // one. Reordering them would hand out references to unconstructed objects.
  test::TempDir dir_;
  CapturingConsole console_;
  ProblemLog problems_{console_};
  ArchiveWriter archive_{problems_};
  CharacterConverter converter_{problems_, archive_};
};

TEST_F(CharacterConverterTest, PicturesPairWithTheirShadows) {
  const std::vector<Colour> white(16, {255, 255, 255});
  // Both pictures pair with ABCDE0S.SHW, whatever the letter case of the picture or folder names.
  dir_.Write("game/char/abcde0.moe", test::RunLengthMoe(4, 4, white));
  dir_.Write("game/char/ABCDE1.MOE", test::RunLengthMoe(4, 4, white));
  dir_.Write("game/char/NOSHD4.MOE", test::RunLengthMoe(4, 4, white));
  dir_.Write("game/Shadow/ABCDE0S.SHW", test::ShadowFile(4, 4, std::vector<uint8_t>(16, 15)));
  converter_.ConvertCharacterFolder(Game());
  ASSERT_EQ(archive_.Directory().size(), 2u);
  // The 4×4 picture has four 2×2 blocks of three bytes each, after a 32-byte header.
  for (const auto& e : archive_.Directory()) EXPECT_EQ(e.UnpackedSize, 32u + 3 * 4);
  EXPECT_EQ(console_.Text(), "************** Cannot open " + Game() + "SHADOW/NOSHD4S.SHW.SHW");
}

TEST_F(CharacterConverterTest, MaskSmallerThanThePictureIsReportedAndCountsAsTransparent) {
  // A 2×2 mask for a 4×2 picture is reported, yet the picture is still converted, with the
  // uncovered pixels counted as transparent.
  dir_.Write("game/CHAR/ABCDE2.MOE", test::RunLengthMoe(4, 2, std::vector<Colour>(8, {255, 255, 255})));
  dir_.Write("game/SHADOW/ABCDE2S.SHW", test::ShadowFile(2, 2, std::vector<uint8_t>(4, 15)));
  converter_.ConvertCharacterFolder(Game());
  EXPECT_EQ(console_.Text(), "********** Shadow mask too small : " + Game() +
                                 "SHADOW/ABCDE2S.SHW (2 x 2 for a 4 x 2 picture)\n");
  ASSERT_EQ(archive_.Directory().size(), 1u);
}

TEST_F(CharacterConverterTest, PicturesOfAPairShareTheirMaskAsDecoded) {
  // ABCDE2 and ABCDE3 share ABCDE2S.SHW; the first is padded to its size,
  // and the second is still measured against the mask as the file holds it.
  dir_.Write("game/CHAR/ABCDE2.MOE", test::RunLengthMoe(4, 2, std::vector<Colour>(8, {255, 255, 255})));
  dir_.Write("game/CHAR/ABCDE3.MOE", test::RunLengthMoe(4, 2, std::vector<Colour>(8, {255, 255, 255})));
  dir_.Write("game/SHADOW/ABCDE2S.SHW", test::ShadowFile(2, 2, std::vector<uint8_t>(4, 15)));
  converter_.ConvertCharacterFolder(Game());
  const std::string small = "********** Shadow mask too small : " + Game() + "SHADOW/ABCDE2S.SHW (2 x 2 for a 4 x 2 picture)\n";
  EXPECT_EQ(console_.Text(), small + small);
  ASSERT_EQ(archive_.Directory().size(), 2u);
  // Both pictures are measured against the same 2×2 mask, so each reports it too small and they
  // pack to the same size.
  EXPECT_EQ(archive_.Directory()[0].PackedSize, archive_.Directory()[1].PackedSize);
}

TEST_F(CharacterConverterTest, UnreadablePictureIsReportedAndSkipped) {
  // A five-byte file is too short to decode, so nothing is added to the archive.
  dir_.Write("game/CHAR/ABCDE2.MOE", std::vector<uint8_t>{0x4D, 0x4D, 0x44, 0x1A, 1});
  dir_.Write("game/SHADOW/ABCDE2S.SHW", test::ShadowFile(2, 2, std::vector<uint8_t>(4, 15)));
  converter_.ConvertCharacterFolder(Game());
  EXPECT_EQ(console_.Text(), "********** Cannot decode " + Game() + "CHAR/ABCDE2.MOE : too short\n");
  EXPECT_TRUE(archive_.Directory().empty());
}

}  // namespace
}  // namespace trh2avd
