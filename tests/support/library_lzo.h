#pragma once
// The LZO library as the referee of our own LZO1X code: its level-8 "999"
// compressor, which ours must equal byte for byte, and its safe decoder,
// which reads archives back independently of anything the converter runs.

#include <cstdint>
#include <span>
#include <vector>

namespace trh2avd::test {

// lzo1x_999_compress's stream of `data`.
std::vector<uint8_t> LibraryCompress999(std::span<const uint8_t> data);

struct LibraryDecodeResult {
  bool ok = false;
  std::vector<uint8_t> data;  // what was restored
};

// lzo1x_decompress_safe into at most `capacity` bytes.
LibraryDecodeResult LibraryDecompress(std::span<const uint8_t> packed, size_t capacity);

}  // namespace trh2avd::test
