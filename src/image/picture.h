#pragma once
// Decoded pictures and masks, as the converters read them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trh2avd {

// Pixels of 3 bytes (blue, green, red), rows of Width pixels one after the other.
struct Picture {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> pixels;
};

// Opacity values from 0 (transparent) to 15 (opaque), one byte per pixel.
struct Mask {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> values;
};

// Larger pictures are refused rather than allocated: the game's largest
// is far below, and a damaged header must not take the machine's memory.
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 26;

}  // namespace trh2avd
