/*
 * Checks DecodeMoeData on hand-built files, decoding each one into a buffer that still holds an
 * earlier picture. Palette gives every entry a colour from which PaletteIndices can read the entry
 * number back, so each result is compared as a list of entry numbers, with -1 for any pixel that
 * holds no entry. Coded files come from test::CodedMoe, with one code byte for every four pixels;
 * code 0x00 takes the next four indices literally. Damaged streams must still decode with kOk and
 * leave every pixel after the fault unwritten. Files too short for their layout return kTooShort
 * and leave the picture untouched.
 */
#include "image/moe_decoder.h"

#include <gtest/gtest.h>

#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::CodedMoe;
using test::Colour;
using test::Hex;

// Distinct colours for palette entries 0-255.
std::vector<Colour> Palette() {
  std::vector<Colour> palette;
  for (int i = 0; i < 256; ++i) {
    // The first byte is the entry number itself, so all 256 colours differ. Entry 0 is (0, 0x55,
    // 255), which no all-zero pixel matches.
    palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x55), static_cast<uint8_t>(255 - i)});
  }
  return palette;
}

// Pixel i of a picture as its palette entry, or -1 for a pixel never written.
std::vector<int> PaletteIndices(const Picture& picture) {
  std::vector<int> indices;
  for (size_t i = 0; i < picture.pixels.size(); i += 3) {
    const uint8_t b = picture.pixels[i];
    // A pixel counts as an entry only if its second and third bytes agree with its first. A zeroed
    // pixel fails this check, since 0 ^ 0x55 is 0x55, not 0.
    const bool is_entry = picture.pixels[i + 1] == (b ^ 0x55) && picture.pixels[i + 2] == 255 - b;
    indices.push_back(is_entry ? b : -1);
  }
  return indices;
}

// A buffer as a conversion hands it on: full of the picture before, here
// palette entry 9 everywhere, which no pixel the decoder leaves unwritten
// may keep.
Picture UsedPicture() {
  Picture picture;
  // Entry 9 is (9, 0x5C, 246), so a pixel left over from this picture reads back as 9, not -1. A
  // -1 in a result therefore shows that the decoder replaced the old pixel.
  const Colour stale = Palette()[9];
  for (int i = 0; i < 4096; ++i) picture.pixels.insert(picture.pixels.end(), stale.begin(), stale.end());
  return picture;
}

// Decodes into a used buffer.
Picture Decode(const std::vector<uint8_t>& file, DecodeStatus expected = DecodeStatus::kOk) {
  Picture picture = UsedPicture();
  // EXPECT rather than ASSERT, so the picture is still returned and compared when the status is
  // wrong.
  EXPECT_EQ(DecodeMoeData(file, picture), expected);
  return picture;
}

TEST(MoeDecoderTest, WorkedExample) {
  std::vector<uint8_t> file = Hex(
      "4D 4D 44 1A 08 00 03 00 01 00 00 00 05 00 00 00 08 00 00 00 00 00 00 00 "
      "74 11 44 41 52 00 01 02 03 04 05 06 07");
  const auto palette = Palette();
  for (int i = 0; i < 8; ++i) file.insert(file.end(), palette[i].begin(), palette[i].end());
  // 37 header and code bytes plus 8 palette entries of 3 bytes each: 37 + 24 = 61.
  ASSERT_EQ(file.size(), 61u);
  const Picture picture = Decode(file);
  EXPECT_EQ(picture.Width, 8u);
  EXPECT_EQ(picture.Height, 3u);
  EXPECT_EQ(PaletteIndices(picture), (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3,  //
                                                       0, 1, 2, 3, 2, 3, 4, 5,  //
                                                       0, 1, 2, 3, 6, 7, 2, 3}));
}

TEST(MoeDecoderTest, EveryCodeNibbleCopiesFromItsDistance) {
  // Width 8, 20 rows: every group literal but the last, which uses code n n.
  const size_t distances[16] = {0, 2, 4, 8, 8, 10, 16, 18, 20, 32, 34, 36, 64, 66, 68, 128};
  // n starts at 1 because nibble 0 is the literal code.
  for (uint8_t n = 1; n < 16; ++n) {
    std::vector<uint8_t> codes(40, 0x00);
    codes.back() = static_cast<uint8_t>(n << 4 | n);
    std::vector<uint8_t> indices;
    // 39 literal groups take 4 indices each, 156 in all, so no index is left for the last group,
    // which must come entirely from copies.
    for (int i = 0; i < 156; ++i) indices.push_back(static_cast<uint8_t>(i));
    const auto pixels = PaletteIndices(Decode(CodedMoe(8, 20, codes, indices, Palette())));
    const size_t last = 156;
    for (size_t i = 0; i < 4; ++i) {
      // With distance 2, the group's last two pixels read the two it has just written, so the
      // check holds only if the copy runs forward through the group. Distance 128 reaches back to
      // pixel 28.
      EXPECT_EQ(pixels[last + i], pixels[last + i - distances[n]]) << int{n} << " pixel " << i;
      EXPECT_NE(pixels[last + i], -1) << int{n};
    }
  }
}

TEST(MoeDecoderTest, OddWidthKeepsRowsAlignedAndRoundsDistancesDown) {
  // 160 groups of four cover 640 pixels of each 641-pixel row, so the last pixel of every row
  // stays unwritten, yet row 1 still starts at pixel 641.
  std::vector<uint8_t> codes(320, 0x00);
  codes[160] = 0x44;  // row 1, group 0: one row up
  std::vector<uint8_t> indices;
  // Row 0 takes 640 indices and row 1 takes 159 literal groups, 636 indices; the cast wraps the
  // indices at 256.
  for (int i = 0; i < 640 + 636; ++i) indices.push_back(static_cast<uint8_t>(i));
  const Picture picture = Decode(CodedMoe(641, 2, codes, indices, Palette()));
  const auto pixels = PaletteIndices(picture);
  ASSERT_EQ(pixels.size(), 1282u);
  EXPECT_EQ(pixels[640], -1);  // the last pixel of row 0 is never written
  // Row 1 starts at pixel 641; distance 640, not 641, reaches pixels 1 to 4.
  EXPECT_EQ(std::vector<int>(pixels.begin() + 641, pixels.begin() + 645), (std::vector<int>{1, 2, 3, 4}));
  // Pixel 645 is row 1's first literal pixel and takes index 640, which the cast stored as 640 %
  // 256 = 128.
  EXPECT_EQ(pixels[645], 640 % 256);
  EXPECT_EQ(pixels[1281], -1);
}

TEST(MoeDecoderTest, DamagedStreamsStopWhereTheyAre) {
  const auto palette = Palette();
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    size_t written;
  };
  std::vector<uint8_t> eight_indices = {0, 1, 2, 3, 4, 5, 6, 7};
  auto short_palette = CodedMoe(8, 2, std::vector<uint8_t>(4, 0), eight_indices, palette);
  // CodedMoe writes all 256 palette entries. Cutting the file to 5 entries leaves indices 5 to 7
  // with no colour, so only 5 pixels are written.
  short_palette.resize(short_palette.size() - 256 * 3 + 5 * 3);  // entries 0-4 only
  auto far_delta = CodedMoe(8, 1, {0x00, 0x11}, {0, 1, 2, 3}, palette);
  far_delta[8] = 0xFF;  // DeltaOffset beyond the file
  auto far_index = CodedMoe(8, 1, {0x00, 0x00}, {0, 1, 2, 3, 4, 5, 6, 7}, palette);
  far_index[14] = 0x7F;  // IndexOffset beyond the file
  // Width 8, 100 rows and no codes: the buffer must still be sized for 800 pixels, all of them
  // unwritten.
  auto no_flags = CodedMoe(8, 100, {}, {}, {});
  // Each case gives how many leading pixels are written. Code 0x11 at pixel 0 copies from distance
  // 2, which lies before the first pixel, so nothing is written; four literal groups with only six
  // indices write six pixels.
  for (const Case& c : std::initializer_list<Case>{
           {"a reference before the first pixel", CodedMoe(8, 2, {0x11, 0x00}, {0, 1, 2, 3}, palette), 0},
           {"the index stream used up", CodedMoe(8, 2, std::vector<uint8_t>(4, 0), {0, 1, 2, 3, 4, 5}, palette), 6},
           {"a palette entry beyond the file", short_palette, 5},
           {"a delta beyond the file", far_delta, 4},
           {"an index beyond the file", far_index, 0},
           {"no flag bytes at all", no_flags, 0},
       }) {
    Picture picture = UsedPicture();
    // Damage is not an error: the status stays kOk and decoding just stops.
    ASSERT_EQ(DecodeMoeData(c.file, picture), DecodeStatus::kOk) << c.what;
    const auto pixels = PaletteIndices(picture);
    EXPECT_EQ(picture.pixels.size(), size_t{picture.Width} * picture.Height * 3) << c.what;
    const size_t written = static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [](int p) { return p >= 0; }));
    EXPECT_EQ(written, c.written) << c.what;
    // Only leading pixels may be written: once a fault is met, nothing later is filled in.
    EXPECT_TRUE(std::all_of(pixels.begin() + static_cast<long>(c.written), pixels.end(), [](int p) { return p == -1; }))
        << c.what;
  }
}

TEST(MoeDecoderTest, FilesTooShortForTheirLayoutGiveNone) {
  Picture picture;
  picture.Width = 7;
  // An empty file and one of three bytes, too short even for the width and height.
  EXPECT_EQ(DecodeMoeData(Hex(""), picture), DecodeStatus::kTooShort);
  EXPECT_EQ(DecodeMoeData(Hex("08 00 01"), picture), DecodeStatus::kTooShort);
  EXPECT_EQ(DecodeMoeData(Hex("4D 4D 44 1A 08 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"), picture),
            DecodeStatus::kTooShort);
  EXPECT_EQ(picture.Width, 7u);  // untouched
  // Four 0xFF bytes ask for a 65535 by 65535 picture in the run-length form and are refused as too
  // large rather than too short.
  EXPECT_EQ(DecodeMoeData(Hex("FF FF FF FF"), picture), DecodeStatus::kTooLarge);
}

TEST(MoeDecoderTest, RunLengthPictures) {
  struct Case {
    const char* what;
    const char* file;
    const char* pixels;
  };
  // A count below 0x80 repeats the next 3-byte pixel, 0x80 plus a count takes that many pixels
  // literally, and 0x00 or 0x80 ends. In the example, 03 repeats 10 20 30 three times and 82 takes
  // two pixels. Pixels never reached stay zero, and a pixel cut off by the file's end is dropped
  // whole.
  for (const Case& c : std::initializer_list<Case>{
           {"the example", "05 00 01 00 03 10 20 30 82 01 02 03 04 05 06 00", "10 20 30 10 20 30 10 20 30 01 02 03 04 05 06"},
           {"0x80 ends like 0x00", "02 00 01 00 01 10 20 30 80 01 01 02 03", "10 20 30 00 00 00"},
           {"a run cut at the picture's size", "02 00 01 00 7F 10 20 30", "10 20 30 10 20 30"},
           {"a literal cut at the picture's size", "01 00 01 00 82 01 02 03 04 05 06", "01 02 03"},
           {"pixel bytes past the file's end", "03 00 01 00 83 01 02 03 04 05", "01 02 03 00 00 00 00 00 00"},
           {"a run without its pixel", "02 00 01 00 02 01 02", "00 00 00 00 00 00"},
           {"the file ends before an end record", "02 00 01 00 01 01 02 03", "01 02 03 00 00 00"},
           {"a 4-byte picture without records", "02 00 01 00", "00 00 00 00 00 00"},
       }) {
    const Picture picture = Decode(Hex(c.file));
    // Compares every byte, so the buffer must be exactly width * height * 3 bytes long.
    EXPECT_EQ(picture.pixels, Hex(c.pixels)) << c.what;
  }
}

}  // namespace
}  // namespace trh2avd
