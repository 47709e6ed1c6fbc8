#pragma once
// A picture entry's pixels in straight (not opacity-weighted) RGBA, one row
// at a time, so that no whole image needs to be held.

#include <cstdint>
#include <span>

#include "avdtool/entry_kind.h"

namespace trh2avd::avdtool {

// RGB565 channel values widened to 8 bits by repeating their top bits.
inline uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
inline uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// A colour channel stored weighted by opacity, restored to its straight
// value (rounded, at most 255); fully transparent pixels become 0.
inline uint8_t Unweight(uint32_t channel, uint32_t opacity) {
  if (opacity == 0) return 0;
  const uint32_t straight = (channel * 255 + opacity / 2) / opacity;
  return static_cast<uint8_t>(straight > 255 ? 255 : straight);
}

// Fills `rgba` (4 * info.layout.half_width bytes) with row `y` of the entry. The
// entry must be one ReadPictureInfo accepted; without an opacity plane
// every pixel is opaque.
void DecodePictureRow(std::span<const uint8_t> entry, const PictureInfo& info, uint64_t y, std::span<uint8_t> rgba);

}  // namespace trh2avd::avdtool
