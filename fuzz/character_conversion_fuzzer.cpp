// Any bytes as a character picture and its shadow mask, treated as the
// converter treats a CHAR file and its SHADOW file: both decoded, a mask
// smaller than the picture padded with transparent values, the picture
// halved and weighted by the mask into a PDT10 entry. Every step stays
// inside its buffers, and the sizes are those of the headers.
//
// Input: the picture's length as u16 LE, the picture, then the mask (the
// rest). A length past the input's end takes all that is there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "fuzz_checks.h"
#include "image/moe_decoder.h"
#include "image/pdt10_entry.h"
#include "image/shadow_decoder.h"
#include "stages/character_conversion.h"

using namespace trh2avd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  if (input.size() < 2) return -1;
  const size_t picture_length = std::min<size_t>(GetU16LE(input, 0), input.size() - 2);
  const std::span<const uint8_t> picture_file = input.subspan(2, picture_length);
  const std::span<const uint8_t> mask_file = input.subspan(2 + picture_length);
  if (fuzz::ClaimedMoePixels(picture_file) > fuzz::kFuzzPixelCap ||
      fuzz::ClaimedShadowValues(mask_file) > fuzz::kFuzzPixelCap) {
    return -1;
  }

  static Picture picture;
  static Mask mask;
  static std::vector<uint8_t> entry;
  if (DecodeMoeData(picture_file, picture) != DecodeStatus::kOk) return 0;
  fuzz::Require(picture.pixels.size() == size_t{picture.Width} * picture.Height * 3);
  if (DecodeShadowData(mask_file, mask) != DecodeStatus::kOk) return 0;
  fuzz::Require(mask.values.size() == size_t{mask.Width} * mask.Height);

  const size_t needed = size_t{picture.Width} * picture.Height;
  if (mask.values.size() < needed) mask.values.resize(needed, 0);
  const Pdt10Layout layout(picture.Width, picture.Height);
  PrepareEntryBuffer(layout, entry);
  ReduceCharacterPicture(picture, mask.values, layout, entry);
  WritePdt10Header(layout, true, entry);
  fuzz::Require(entry.size() == layout.EntryLength(true));
  fuzz::Require(GetU32LE(entry, kPdt10OpacityOffsetField) == 2 * layout.count);
  return 0;
}
