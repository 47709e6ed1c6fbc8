/*
 * Calls the LZO library directly: its level-999 compressor, which throws on any failure, and its
 * safe decompressor, which reports failure in the result.
 */
#include "support/library_lzo.h"

#include <lzo1x.h>

#include <stdexcept>

namespace trh2avd::test {

std::vector<uint8_t> LibraryCompress999(std::span<const uint8_t> data) {
  // lzo_init must succeed before any other library call. It is repeated on every call, so no setup
  // order is needed.
  if (lzo_init() != LZO_E_OK) throw std::runtime_error("the LZO library refuses to start");
  std::vector<uint8_t> work_memory(LZO1X_999_MEM_COMPRESS);
  // The worst-case output for incompressible input is n + n/16 + 64 + 3. For 1000 bytes that is
  // 1000 + 62 + 67 = 1129.
  std::vector<uint8_t> packed(data.size() + data.size() / 16 + 64 + 3);
  lzo_uint packed_size = 0;
  if (lzo1x_999_compress(data.data(), data.size(), packed.data(), &packed_size, work_memory.data()) != LZO_E_OK) {
    throw std::runtime_error("lzo1x_999_compress failed");
  }
  packed.resize(packed_size);
  return packed;
}

LibraryDecodeResult LibraryDecompress(std::span<const uint8_t> packed, size_t capacity) {
  LibraryDecodeResult result;
  result.data.resize(capacity + 1);  // never empty, so the library gets a real pointer
  // The length goes in as the capacity and comes out as the bytes written. A stream needing more
  // stops with a failure.
  lzo_uint length = capacity;
  result.ok = lzo1x_decompress_safe(packed.data(), packed.size(), result.data.data(), &length, nullptr) == LZO_E_OK;
  // The data is trimmed to what was written, even on failure, so callers see the partial output.
  result.data.resize(length);
  return result;
}

}  // namespace trh2avd::test
