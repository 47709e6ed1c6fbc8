/*
 * Decodes a shadow mask: 16-bit little-endian width and height, then one-byte run-length records
 * that fill the mask row after row from offset 4.
 */
#include "image/shadow_decoder.h"

#include <algorithm>
#include <cstddef>

#include "common/bytes.h"
#include "image/run_length.h"

namespace trh2avd {

DecodeStatus DecodeShadowData(std::span<const uint8_t> file, Mask& mask) {
  if (file.size() < 4) return DecodeStatus::kTooShort;
  const uint32_t width = GetU16LE(file, 0), height = GetU16LE(file, 2);
  // Multiplied in 64 bits, so 65535 x 65535 (about 4.3 billion, over 2^26) is refused as too large
  // instead of being allocated.
  if (uint64_t{width} * height > kMaxPicturePixels) return DecodeStatus::kTooLarge;
  mask.Width = width;
  mask.Height = height;
  // Sized without clearing: only what the records do not reach is cleared.
  mask.values.resize(size_t{width} * height);
  const size_t decoded = DecodeRunRecords(file, 4, mask.values, 1);
  std::fill(mask.values.begin() + static_cast<std::ptrdiff_t>(decoded), mask.values.end(), 0);
  return DecodeStatus::kOk;
}

}  // namespace trh2avd
