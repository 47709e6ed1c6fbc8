#include "image/shadow_decoder.h"

#include "common/bytes.h"
#include "image/run_length.h"

namespace trh2avd {

DecodeStatus DecodeShadowData(std::span<const uint8_t> file, Mask& mask) {
  if (file.size() < 4) return DecodeStatus::kTooShort;
  const uint32_t width = GetU16LE(file, 0), height = GetU16LE(file, 2);
  if (uint64_t{width} * height > kMaxPicturePixels) return DecodeStatus::kTooLarge;
  mask.Width = width;
  mask.Height = height;
  mask.values.assign(size_t{width} * height, 0);
  DecodeRunRecords(file, 4, mask.values, 1);
  return DecodeStatus::kOk;
}

}  // namespace trh2avd
