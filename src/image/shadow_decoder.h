#pragma once
// The ".SHW" shadow masks that give a character picture its opacity.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/decode_status.h"
#include "image/picture.h"

namespace trh2avd {

// Decodes a whole file's bytes into `mask`, whose buffer is reused. Values
// that the records do not reach stay 0 (transparent).
DecodeStatus DecodeShadowData(std::span<const uint8_t> file, Mask& mask);

class ShadowDecoder {
 public:
  DecodeStatus DecodeShadowMask(const std::string& path, Mask& mask);
  // Bytes of the file read last.
  size_t FileSize() const { return file_.size(); }
  // Why the last file could not be read (an errno value).
  int ReadError() const { return read_error_; }

 private:
  std::vector<uint8_t> file_;
  int read_error_ = 0;
};

}  // namespace trh2avd
