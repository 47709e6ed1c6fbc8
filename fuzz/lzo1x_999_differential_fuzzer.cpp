// Our LZO1X-999 compressor against the library's lzo1x_999_compress: any
// bytes must give the same stream, and our decoder must restore them from
// it. Each input is packed as it is and, spread out, as the recipe of a
// larger one (copies of it far apart with runs and counting bytes between),
// so that far offsets, long chains and the window's edge are reached from
// small inputs.

#include <lzo1x.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/lzo_codec.h"
#include "fuzz_checks.h"

using namespace trh2avd;

namespace {

// Copies of the input, each with one byte changed, separated by filler
// whose length and kind the first two bytes choose; at most ~192 KiB.
std::vector<uint8_t> SpreadOut(std::span<const uint8_t> input) {
  std::vector<uint8_t> data;
  if (input.size() < 2) return data;
  const size_t gap = size_t{input[0]} * 197 + input[1];
  const bool counting = (input[0] & 1) != 0;
  const size_t copies = 2 + input[1] % 6;
  for (size_t copy = 0; copy < copies && data.size() < (size_t{3} << 16); ++copy) {
    const size_t start = data.size();
    data.insert(data.end(), input.begin(), input.end());
    data[start + copy * 7 % input.size()] ^= static_cast<uint8_t>(copy);
    for (size_t i = 0; i < gap; ++i) data.push_back(counting ? static_cast<uint8_t>(i >> 3) : input[1]);
  }
  return data;
}

void CheckSameAsLibrary(Lzo1x999Compressor& ours, std::vector<uint8_t>& work_memory, std::span<const uint8_t> data) {
  std::vector<uint8_t> packed;
  size_t packed_size = 0;
  fuzz::Require(ours.Compress(data, packed, packed_size) == 0);
  fuzz::Require(packed_size <= Lzo1x999Compressor::WorstCase(data.size()));

  std::vector<uint8_t> library(Lzo1x999Compressor::WorstCase(data.size()));
  lzo_uint library_size = 0;
  fuzz::Require(lzo1x_999_compress(data.data(), data.size(), library.data(), &library_size, work_memory.data()) ==
                LZO_E_OK);
  fuzz::Require(packed_size == library_size);
  fuzz::Require(std::equal(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(library_size),
                           packed.begin()));

  std::vector<uint8_t> restored;
  fuzz::Require(Lzo1xDecompress(std::span(packed).first(packed_size), data.size(), restored));
  fuzz::Require(std::equal(restored.begin(), restored.end(), data.begin(), data.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Lzo1x999Compressor ours;  // reused, as the converter reuses it
  static std::vector<uint8_t> work_memory(LZO1X_999_MEM_COMPRESS);
  static const bool started = lzo_init() == LZO_E_OK;
  fuzz::Require(started);
  const std::span<const uint8_t> input(data, size);
  CheckSameAsLibrary(ours, work_memory, input);
  CheckSameAsLibrary(ours, work_memory, SpreadOut(input));
  return 0;
}
