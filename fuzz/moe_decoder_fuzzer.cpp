// Any bytes as a ".MOE" picture: decoding stays inside the file and the
// canvas, and a decoded picture is exactly width x height pixels.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "image/moe_decoder.h"

using namespace trh2avd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (fuzz::ClaimedMoePixels(file) > fuzz::kFuzzPixelCap) return -1;
  // Reused from input to input, as the converter reuses it from file to file.
  static Picture picture;
  const DecodeStatus status = DecodeMoeData(file, picture);
  fuzz::Require(status == DecodeStatus::kOk || status == DecodeStatus::kTooShort);
  if (status == DecodeStatus::kOk) {
    fuzz::Require(picture.pixels.size() == size_t{picture.Width} * picture.Height * 3);
  }
  return 0;
}
