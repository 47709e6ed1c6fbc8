/*
 * Tests the CG stage. ReduceCgPicture turns each 2×2 pixel block into a 16-bit colour and an
 * opacity, ApplyMapTileStep edits the map picture's planes, and CgConverter reads .moe pictures
 * and adds PDT10 entries to an ArchiveWriter. An entry is a 32-byte header followed by two colour
 * bytes per block from byte 32. When the key colour 0,255,0 is present, one opacity byte per block
 * follows the colours.
 */
#include "stages/cg_conversion.h"

#include <gtest/gtest.h>

#include "archive/archive_reader.h"
#include "common/bytes.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Colour;

constexpr Colour kWhite = {255, 255, 255};
constexpr Colour kKey = {0, 255, 0};

Picture Uniform(uint32_t width, uint32_t height, Colour colour) {
  Picture picture{width, height, {}};
  for (size_t i = 0; i < size_t{width} * height; ++i) picture.pixels.insert(picture.pixels.end(), colour.begin(), colour.end());
  return picture;
}

void SetPixel(Picture& picture, size_t x, size_t y, Colour colour) {
  std::copy(colour.begin(), colour.end(), picture.pixels.begin() + static_cast<long>((y * picture.Width + x) * 3));
}

struct Reduced {
  bool has_opacity;
  std::vector<uint8_t> entry;
};

// Sizes the entry for the layout, reduces into it and keeps ReduceCgPicture's result, which the
// cases show is true when some block holds key pixels.
Reduced Reduce(const Picture& picture) {
  const Pdt10Layout layout(picture.Width, picture.Height);
  Reduced r;
  PrepareEntryBuffer(layout, r.entry);
  r.has_opacity = ReduceCgPicture(picture, layout, r.entry);
  return r;
}

uint16_t ColourAt(const std::vector<uint8_t>& entry, size_t i) { return GetU16LE(entry, 32 + 2 * i); }

TEST(CgReductionTest, KeyColourBlocks) {
  struct Case {
    const char* what;
    std::vector<Colour> block;  // top-left, top-right, bottom-left, bottom-right
    uint16_t colour;
    uint8_t opacity;
    bool has_opacity;
  };
  // Key pixels count as black and the rest are averaged with truncation, packed 5, 6 and 5 bits
  // with the first component lowest. One key gives 255 × 3 / 4 = 191, so 0xBDF7, and the last case
  // averages to 11, 21 and 31, stored as 1, 5 and 3. Opacity is 255 times the share of non-key
  // pixels, truncated.
  for (const Case& c : std::initializer_list<Case>{
           {"white", {kWhite, kWhite, kWhite, kWhite}, 0xFFFF, 255, false},
           {"one key pixel", {kKey, kWhite, kWhite, kWhite}, 0xBDF7, 191, true},
           {"two", {kKey, kWhite, kKey, kWhite}, 0x7BEF, 127, true},
           {"three", {kKey, kKey, kKey, kWhite}, 0x39E7, 63, true},
           {"four", {kKey, kKey, kKey, kKey}, 0x0000, 0, true},
           {"almost green is a colour", {{0, 254, 0}, {0, 254, 0}, {0, 254, 0}, {0, 254, 0}}, 0x07E0, 255, false},
           {"truncated averages", {{10, 20, 30}, {11, 21, 31}, {12, 22, 32}, {13, 23, 33}}, 0x18A1, 255, false},
       }) {
    Picture picture{2, 2, {}};
    for (const Colour& p : c.block) picture.pixels.insert(picture.pixels.end(), p.begin(), p.end());
    const Reduced r = Reduce(picture);
    EXPECT_EQ(ColourAt(r.entry, 0), c.colour) << c.what;
    EXPECT_EQ(r.entry[34], c.opacity) << c.what;
    EXPECT_EQ(r.has_opacity, c.has_opacity) << c.what;
  }
}

TEST(CgReductionTest, OddSizeLosesItsLastColumnAndRow) {
  // 5 × 3 yields two blocks over columns 0 to 3 and rows 0 and 1, so key pixels in column 4 or row
  // 2 are ignored.
  Picture picture = Uniform(5, 3, kWhite);
  SetPixel(picture, 4, 0, kKey);  // dropped column
  SetPixel(picture, 0, 2, kKey);  // dropped row
  EXPECT_FALSE(Reduce(picture).has_opacity);
  SetPixel(picture, 3, 1, kKey);
  const Reduced r = Reduce(picture);
  EXPECT_TRUE(r.has_opacity);
  // Opacities start at 32 + 4, after two colours; block 1 holds one key pixel of four, so 191.
  EXPECT_EQ(r.entry[32 + 4 + 0], 255);
  EXPECT_EQ(r.entry[32 + 4 + 1], 191);
}

TEST(CgReductionTest, MapTileStepDarkensTheTileIntoTheRowsBelow) {
  // 24 × 132 pixels give 12 × 66 blocks, all white, with opacities cycling through five values.
  const Pdt10Layout layout(24, 132);
  std::vector<uint8_t> entry;
  PrepareEntryBuffer(layout, entry);
  const uint8_t opacities[] = {255, 191, 127, 63, 0};
  for (size_t i = 0; i < layout.count; ++i) {
    PutU16LE(entry, 32 + 2 * i, 0xFFFF);
    entry[layout.OpacityPlaneOffset() + i] = opacities[i % 5];
  }
  entry[layout.OpacityPlaneOffset() + 54 * 12] = 77;  // below an opacity of 0: kept
  ASSERT_TRUE(ApplyMapTileStep(layout, entry));
  // Rows 54 to 65 take colour 0xBDF7 and the opacity of the block 144 places (twelve rows) above,
  // darkened from 255, 191, 127 or 63 to 192, 143, 95 or 47. Where that source is 0 the existing
  // value stays, as the 77 at block 648 shows, whose source 504 holds 0.
  for (size_t row = 0; row < 66; ++row) {
    for (size_t column = 0; column < 12; ++column) {
      const size_t i = row * 12 + column;
      const bool copy = row >= 54;
      EXPECT_EQ(ColourAt(entry, i), copy ? 0xBDF7 : 0xFFFF) << row << "," << column;
      const uint8_t source = opacities[(i - (copy ? 144 : 0)) % 5];
      const uint8_t darkened[] = {192, 143, 95, 47};
      uint8_t expected = opacities[i % 5];
      if (copy && source != 0) expected = darkened[(i - 144) % 5];
      if (i == 54 * 12) expected = 77;
      EXPECT_EQ(entry[layout.OpacityPlaneOffset() + i], expected) << row << "," << column;
    }
  }
  // 22 pixels give 11 block columns, and the step refuses that layout.
  const Pdt10Layout small(22, 132);
  EXPECT_FALSE(ApplyMapTileStep(small, entry));
}

class CgConverterTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so console_, problems_, archive_ and converter_ each
  // exist before the next is given them. SetUp opens the archive in the temporary folder.
  void SetUp() override { ASSERT_TRUE(archive_.BeginArchive(dir_.Folder())); }
  const ArchiveDirEntry* Find(const std::string& name) const {
    for (const auto& e : archive_.Directory()) {
      if (name == reinterpret_cast<const char*>(e.Name.data())) return &e;
    }
    return nullptr;
  }

  test::TempDir dir_;
  CapturingConsole console_;
  ProblemLog problems_{console_};
  ArchiveWriter archive_{problems_};
  CgConverter converter_{problems_, archive_};
};

TEST_F(CgConverterTest, EntrySizesWithAndWithoutKeyColour) {
  std::vector<Colour> pixels(640 * 480, kWhite);
  dir_.Write("game/cg/plain.moe", test::RunLengthMoe(640, 480, pixels));
  pixels[1000] = kKey;
  dir_.Write("game/cg/Keyed.MOE", test::RunLengthMoe(640, 480, pixels));
  dir_.Write("game/cg/broken.moe", std::vector<uint8_t>{1, 2});
  dir_.Write("game/cg/notes.txt", "not a picture");
  converter_.ConvertCgFolder(dir_.Folder() + "game/", "CG");
  ASSERT_NE(Find("KEYED.PDT"), nullptr);
  ASSERT_NE(Find("PLAIN.PDT"), nullptr);
  // 640 × 480 makes 76800 blocks: 32 + 2 × 76800 = 153632 bytes without key pixels and 32 + 3 ×
  // 76800 = 230432 with one. The .txt file is passed over without a message, and the two-byte file
  // is reported.
  EXPECT_EQ(Find("KEYED.PDT")->UnpackedSize, 230432u);
  EXPECT_EQ(Find("PLAIN.PDT")->UnpackedSize, 153632u);
  EXPECT_EQ(archive_.Directory().size(), 2u);
  EXPECT_EQ(console_.Text(), "********** Cannot decode " + dir_.Folder() + "game/CG/broken.moe : too short\n");
}

TEST_F(CgConverterTest, HeaderBytes) {
  const Pdt10Layout layout(641, 481);
  std::vector<uint8_t> entry(40, 0xEE);
  WritePdt10Header(layout, true, entry);
  // The header keeps 641 and 481 (0x281, 0x1E1), while the blocks number 320 × 240. With opacity,
  // bytes 28 to 31 hold 153600, two bytes for each block, and 0 without.
  EXPECT_EQ(std::vector<uint8_t>(entry.begin(), entry.begin() + 32),
            (std::vector<uint8_t>{'P', 'D', 'T', '1', '0', 0, 0, 0, 0, 0, 0, 0, 0x81, 0x02, 0, 0,
                                  0xE1, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x58, 0x02, 0x00}));
  WritePdt10Header(layout, false, entry);
  EXPECT_EQ(GetU32LE(entry, 28), 0u);
  EXPECT_EQ(layout.EntryLength(true), 32u + 3 * 76800);
}

TEST_F(CgConverterTest, OnlyTheMapPictureGetsTheTileStep) {
  std::vector<Colour> pixels(24 * 132, kWhite);
  dir_.Write("game/CG/cip_map.moe", test::RunLengthMoe(24, 132, pixels));
  dir_.Write("game/CG/CIP_MAP2.MOE", test::RunLengthMoe(24, 132, pixels));
  dir_.Write("game/CG/x/cip_map.moe", test::RunLengthMoe(4, 4, std::vector<Colour>(16, kWhite)));
  converter_.ConvertCgFolder(dir_.Folder() + "game/", "cg");
  // x/cip_map.moe is only 4 × 4, too small for the step, and CIP_MAP2 is not the map picture, so
  // neither changes.
  converter_.ConvertCgImage(dir_.Folder() + "game/CG/x/cip_map.moe");  // too small: stored without the step
  EXPECT_EQ(console_.Text(), "");
  ASSERT_EQ(archive_.Directory().size(), 3u);
  ASSERT_TRUE(archive_.FinishArchive(dir_.Folder() + "out.avd"));
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(ReadArchive(test::ReadFileBytes(dir_.Path() / "out.avd"), contents, error)) << error;
  ASSERT_EQ(contents.names, (std::vector<std::string>{"CIP_MAP.PDT", "CIP_MAP.PDT", "CIP_MAP2.PDT"}));
  // Block 651 lies in row 54, column 3, a row the step rewrites.
  const size_t tile_copy = 54 * 12 + 3;
  EXPECT_EQ(ColourAt(contents.data[0], tile_copy), 0xBDF7);
  EXPECT_EQ(contents.data[0].size(), 32u + 2 * 12 * 66);  // no key colour: still no opacity plane
  EXPECT_EQ(ColourAt(contents.data[1], 3), 0xFFFF);
  EXPECT_EQ(ColourAt(contents.data[2], tile_copy), 0xFFFF);
}

}  // namespace
}  // namespace trh2avd
