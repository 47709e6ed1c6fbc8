// Pictures and masks of random bytes, and damaged headers of real layouts:
// decoding and reduction stay inside their buffers (the sanitizer build
// checks every access) and always give a picture of the header's size.

#include <gtest/gtest.h>

#include <random>

#include "image/moe_decoder.h"
#include "image/shadow_decoder.h"
#include "stages/cg_conversion.h"
#include "stages/character_conversion.h"

namespace trh2avd {
namespace {

std::vector<uint8_t> RandomFile(std::mt19937& rng, bool coded) {
  std::vector<uint8_t> file(rng() % 80);
  for (uint8_t& b : file) b = static_cast<uint8_t>(rng());
  if (file.size() >= 24 && coded) {
    const uint8_t header[] = {0x4D, 0x4D, 0x44, 0x1A, static_cast<uint8_t>(rng() % 48), 0,
                              static_cast<uint8_t>(rng() % 8), 0};
    std::copy(std::begin(header), std::end(header), file.begin());
    for (size_t i = 8; i < 24; ++i) {
      if (rng() % 4 != 0) file[i] = (i % 4 == 0) ? static_cast<uint8_t>(rng() % 64) : 0;  // mostly small offsets
    }
  } else if (file.size() >= 4) {
    file[0] %= 24, file[1] = 0, file[2] %= 24, file[3] = 0;
  }
  return file;
}

TEST(DamagedPictureTest, RandomFilesDecodeWithinTheirBuffers) {
  std::mt19937 rng(2024);
  Picture picture;
  Mask mask;
  std::vector<uint8_t> entry;
  for (int i = 0; i < 20000; ++i) {
    const std::vector<uint8_t> file = RandomFile(rng, i % 2 == 0);
    if (DecodeMoeData(file, picture) == DecodeStatus::kOk) {
      ASSERT_EQ(picture.pixels.size(), size_t{picture.Width} * picture.Height * 3);
      const Pdt10Layout layout(picture.Width, picture.Height);
      PrepareEntryBuffer(layout, entry);
      ReduceCgPicture(picture, layout, entry);
      ApplyMapTileStep(layout, entry);
      ReduceCharacterPicture(picture, std::vector<uint8_t>(size_t{picture.Width} * picture.Height, 255), layout,
                             entry);
    }
    if (DecodeShadowData(file, mask) == DecodeStatus::kOk) {
      ASSERT_EQ(mask.values.size(), size_t{mask.Width} * mask.Height);
    }
  }
}

}  // namespace
}  // namespace trh2avd
