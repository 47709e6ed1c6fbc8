// Any bytes as a ".SHW" shadow mask: decoding stays inside the file and the
// mask, and a decoded mask is exactly width x height values.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/bytes.h"
#include "fuzz_checks.h"
#include "image/shadow_decoder.h"

using namespace trh2avd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (fuzz::ClaimedShadowValues(file) > fuzz::kFuzzPixelCap) return -1;
  static Mask mask;  // reused, as the converter reuses it
  const DecodeStatus status = DecodeShadowData(file, mask);
  fuzz::Require(status == DecodeStatus::kOk || status == DecodeStatus::kTooShort);
  if (status == DecodeStatus::kOk) {
    fuzz::Require(mask.values.size() == size_t{mask.Width} * mask.Height);
    fuzz::Require(mask.Width == GetU16LE(file, 0) && mask.Height == GetU16LE(file, 2));
  }
  return 0;
}
