#pragma once
// What the fuzz targets share: the check that stops the run when a promise
// of the code does not hold, and the smaller picture cap that keeps the
// picture targets fast.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/bytes.h"

namespace trh2avd::fuzz {

// Aborts, so that libFuzzer keeps the input, when `holds` is false.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

// A header of four bytes may claim up to the converter's kMaxPicturePixels
// (2^26), and decoding such a canvas takes long enough to slow the search
// to a crawl. The targets skip pictures above this smaller cap; the
// converter keeps its own.
inline constexpr uint64_t kFuzzPixelCap = uint64_t{1} << 20;

// The pixels a ".MOE" header claims, read as DecodeMoeData reads it: the
// coded layout ("MMD\x1A", 24-byte header) has width and height at 4 and 6,
// the run-length layout at 0 and 2. 0 when too short for its header.
inline uint64_t ClaimedMoePixels(std::span<const uint8_t> file) {
  constexpr size_t kCodedHeaderSize = 24;
  if (file.size() < 4) return 0;
  const bool coded = file[0] == 0x4D && file[1] == 0x4D && file[2] == 0x44 && file[3] == 0x1A;
  if (!coded) return uint64_t{GetU16LE(file, 0)} * GetU16LE(file, 2);
  if (file.size() < kCodedHeaderSize) return 0;
  return uint64_t{GetU16LE(file, 4)} * GetU16LE(file, 6);
}

// The values a ".SHW" header claims: width and height at 0 and 2.
inline uint64_t ClaimedShadowValues(std::span<const uint8_t> file) {
  if (file.size() < 4) return 0;
  return uint64_t{GetU16LE(file, 0)} * GetU16LE(file, 2);
}

}  // namespace trh2avd::fuzz
