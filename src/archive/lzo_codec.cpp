#include "archive/lzo_codec.h"

#include <lzo1x.h>
#include <lzoconf.h>

namespace trh2avd {

bool Lzo1x999Compressor::Init() {
  if (lzo_init() != LZO_E_OK) return false;
  work_memory_.resize(LZO1X_999_MEM_COMPRESS);
  return true;
}

int Lzo1x999Compressor::Compress(std::span<const uint8_t> data, std::vector<uint8_t>& packed,
                                 size_t& packed_size) {
  if (packed.size() < WorstCase(data.size())) packed.resize(WorstCase(data.size()));
  lzo_uint out_length = 0;
  const int result = lzo1x_999_compress(data.data(), data.size(), packed.data(), &out_length,
                                        work_memory_.data());
  packed_size = out_length;
  return result;
}

bool Lzo1xDecompress(std::span<const uint8_t> packed, size_t unpacked_size,
                     std::vector<uint8_t>& data) {
  if (unpacked_size > Lzo1xUnpackedBound(packed.size())) return false;
  data.resize(unpacked_size);
  lzo_uint out_length = unpacked_size;
  const int result = lzo1x_decompress_safe(packed.data(), packed.size(), data.data(), &out_length,
                                           nullptr);
  return result == LZO_E_OK && out_length == unpacked_size;
}

}  // namespace trh2avd
