// avdtool png and sheet: pictures read back with stb's PNG decoder (the
// pixels, not the file's bytes, are what counts) give the expected
// straight-colour RGBA pixels.

#include "avdtool/png_command.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <sstream>

#include "avdtool/avdtool_fixture.h"
#include "avdtool/sheet_command.h"
#include "common/bytes.h"

namespace trh2avd::avdtool::test {
namespace {

// One decoded picture. rgba holds width × height × 4 bytes, row by row, and stays empty (0 × 0)
// when decoding fails.
struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

// Reads the whole file and has stb decode it from memory. The last argument, 4, makes stb return
// RGBA whatever channel count the file stores; channels receives the file's own count, which is
// not used. On failure it records a non-fatal test failure with stb's reason and returns an empty
// Image, so the callers' later checks fail rather than read past a buffer.
Image ReadPng(const std::string& path) {
  Image result;
  const std::vector<uint8_t> file = trh2avd::test::ReadFileBytes(path);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    ADD_FAILURE() << path << ": " << stbi_failure_reason();
    return result;
  }
  result.width = static_cast<uint32_t>(width);
  result.height = static_cast<uint32_t>(height);
  // The size_t casts keep width × height × 4 from overflowing int. The pixels are copied out
  // before stbi_image_free releases stb's buffer.
  result.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return result;
}

class PngCommandTest : public AvdtoolTest {
 protected:
  // Always passes force = false, so an existing output file is refused. That refusal is what the
  // last part of the refusal test checks.
  int Png(const std::string& archive, const std::string& name, const std::string& output) {
    std::ostringstream err;
    const int status = RunPng({archive, name, output, false}, err);
    err_ = err.str();
    return status;
  }
  std::string err_;
};

// The first stored value 0x7BEF splits in 5-6-5 bits into 15, 31, 15, roughly 123, 125, 123 at
// full scale. These are weighted by opacity 127, so dividing by 127/255 gives the expected 247,
// 251, 247. 0xFFFF at opacity 255 is white, and 0xF800 is pure red.
TEST_F(PngCommandTest, PictureBecomesStraightRgbaOfItsHalfSize) {
  // 4 x 4 full size, so 2 x 2 values: colours weighted by opacity.
  const std::string archive = WriteArchive(
      {{"KNOWN.PDT", PictureEntry(4, 4, {0x7BEF, 0xFFFF, 0x1234, 0xF800}, {127, 255, 0, 255})},
       {"FLAT.PDT", PictureEntry(5, 3, {0x07E0, 0x001F})}});
  // The lower-case name still finds KNOWN.PDT.
  ASSERT_EQ(Png(archive, "known.pdt", dir_.Folder() + "known.png"), 0) << err_;
  const Image known = ReadPng(dir_.Folder() + "known.png");
  EXPECT_EQ(known.width, 2u);
  EXPECT_EQ(known.height, 2u);
  // The pixel of opacity 0 comes out as all zeros, whatever its stored colour 0x1234.
  EXPECT_EQ(known.rgba, (std::vector<uint8_t>{247, 251, 247, 127, 255, 255, 255, 255,  //
                                              0, 0, 0, 0, 255, 0, 0, 255}));

  // Without an opacity plane every pixel is opaque; odd sizes round down.
  ASSERT_EQ(Png(archive, "FLAT.PDT", dir_.Folder() + "flat.png"), 0) << err_;
  const Image flat = ReadPng(dir_.Folder() + "flat.png");
  // 5 × 3 halves to 2 × 1, rounding down in each direction. The two values 0x07E0 and 0x001F are
  // pure green and pure blue.
  EXPECT_EQ(flat.width, 2u);
  EXPECT_EQ(flat.height, 1u);
  EXPECT_EQ(flat.rgba, (std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 255, 255}));
}

TEST_F(PngCommandTest, RefusalsNameTheEntry) {
  // A 4 × 2 picture whose u32 at byte 16 is set to 0x7FFFFFFF. The expected message reads that
  // field as the height, 2147483647.
  std::vector<uint8_t> lying = PictureEntry(4, 2, {1, 2});
  PutU32LE(lying, 16, 0x7FFFFFFF);
  const std::string archive =
      WriteArchive({{"LIES.PDT", lying}, {"DATA.BIN", {1, 2, 3}}, {"OK.PDT", PictureEntry(2, 2, {5})}});
  // Entries are numbered in directory order, where DATA.BIN comes before LIES.PDT. Each record
  // sits at 0x40 plus 0x20 per index, so index 1 is at 0x60.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"LIES.PDT", "avdtool: entry 1 \"LIES.PDT\" (record at 0x60): picture header says 4x2147483647"},
      {"DATA.BIN", "avdtool: entry 0 \"DATA.BIN\" (record at 0x40) is not a picture\n"},
      {"NONE.PDT", "avdtool: no entry named \"NONE.PDT\"\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Png(archive, c.name, dir_.Folder() + "out.png"), 1) << c.name;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    // A refused picture leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "out.png")) << c.name;
  }
  // An existing target without force gives status 1 and keeps its bytes.
  dir_.Write("taken.png", "keep me");
  EXPECT_EQ(Png(archive, "OK.PDT", dir_.Folder() + "taken.png"), 1);
  EXPECT_NE(err_.find("exists (--force overwrites it)"), std::string::npos) << err_;
  EXPECT_EQ(trh2avd::test::ReadFileBytes(dir_.Path() / "taken.png"), trh2avd::test::Bytes("keep me"));
}

TEST_F(PngCommandTest, SheetShowsEveryPictureOnACheckerboard) {
  const std::string archive = WriteArchive({{"RED.PDT", PictureEntry(4, 4, {0xF800, 0xF800, 0xF800, 0xF800})},
                                            {"CLEAR.PDT", PictureEntry(4, 4, {0, 0, 0, 0}, {0, 0, 0, 0})},
                                            {"TEXT.BIN", {1, 2, 3}}});
  std::ostringstream err;
  // The page number -001 is put before the extension. The error stream lists each page with its
  // picture count, and TEXT.BIN is no picture, so the page counts 2.
  ASSERT_EQ(RunSheet({archive, dir_.Folder() + "sheet.png", false}, err), 0) << err.str();
  EXPECT_EQ(err.str(), dir_.Folder() + "sheet-001.png (2 pictures)\n");
  const Image sheet = ReadPng(dir_.Folder() + "sheet-001.png");
  // The size checks make sure that the pixels read below, at 8 and beyond, lie inside the image.
  ASSERT_GT(sheet.width, 16u);
  ASSERT_GT(sheet.height, 16u);
  // Returns the four RGBA bytes at (x, y). size_t{y} widens before the multiply.
  auto pixel = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = sheet.rgba.data() + 4 * (size_t{y} * sheet.width + x);
    return std::vector<uint8_t>(p, p + 4);
  };
  // Directory order: CLEAR first (the checkerboard shows through), then RED.
  EXPECT_EQ(pixel(8, 8), (std::vector<uint8_t>{255, 255, 255, 255}));
  // "CLEAR.PDT" has 9 characters at 12 pixels each, plus 16, giving 124. The name is wider than
  // the 2-pixel-wide picture, so it sets the tile width, and RED's first pixel lies 124 further
  // right.
  const uint32_t clear_tile_width = 9 * 12 + 16;  // its name is wider than the picture
  EXPECT_EQ(pixel(clear_tile_width + 8, 8), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(PngCommandTest, SheetIsPagesOfThumbnailsOfABoundedSize) {
  std::vector<NamedEntry> entries;
  for (const char* name : {"P1.PDT", "P2.PDT", "P3.PDT", "P4.PDT", "P5.PDT"}) {
    // 400 × 300 full size holds 200 × 150 values, all of them red.
    entries.push_back({name, PictureEntry(400, 300, std::vector<uint16_t>(200 * 150, 0xF800))});
  }
  const std::string archive = WriteArchive(entries);
  std::ostringstream err;
  // With per_page 2, five pictures make three pages, the last with "1 picture". thumbnail 50
  // bounds the longer side, so 200 × 150 is drawn as 50 × 37 (37.5 rounded down).
  SheetOptions options{archive, dir_.Folder() + "pages", false};
  options.per_page = 2;
  options.thumbnail = 50;
  ASSERT_EQ(RunSheet(options, err), 0) << err.str();
  const std::string folder = dir_.Folder();
  EXPECT_EQ(err.str(), folder + "pages-001.png (2 pictures)\n" + folder + "pages-002.png (2 pictures)\n" + folder +
                           "pages-003.png (1 picture)\n");
  const Image page = ReadPng(folder + "pages-001.png");
  auto pixel = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = page.rgba.data() + 4 * (size_t{y} * page.width + x);
    return std::vector<uint8_t>(p, p + 4);
  };
  // 200x150 drawn as 50x37, from (8, 8); the name beneath is wider.
  const std::vector<uint8_t> red = {255, 0, 0, 255}, background = {48, 48, 48, 255};
  // The last red pixel is at (8 + 49, 8 + 36). One step further right or down is the background
  // grey.
  EXPECT_EQ(pixel(8 + 49, 8 + 36), red);
  EXPECT_EQ(pixel(8 + 50, 8), background);
  EXPECT_EQ(pixel(8, 8 + 37), background);
  // The height is a margin of 8, the 37-pixel thumbnail, a 4-pixel gap, a 14-pixel name line and a
  // margin of 8: 71 in all.
  EXPECT_EQ(page.height, 8u + 37 + 4 + 14 + 8);
  // Page 3 holds only P5.PDT, whose 6-character name (72 pixels) is wider than the 50-pixel
  // thumbnail. That makes the page 72 + 16 = 88 wide.
  EXPECT_EQ(ReadPng(folder + "pages-003.png").width, 6u * 12 + 16);

  // An existing page is kept unless forced; the others are still written.
  std::filesystem::remove(folder + "pages-002.png");
  std::ostringstream again;
  EXPECT_EQ(RunSheet(options, again), 1);
  EXPECT_NE(again.str().find("pages-001.png: exists"), std::string::npos) << again.str();
  EXPECT_NE(again.str().find(folder + "pages-002.png (2 pictures)\n"), std::string::npos) << again.str();
}

}  // namespace
}  // namespace trh2avd::avdtool::test
