#pragma once
// The game's ".MOE" pictures, in either of their two layouts: the coded
// one (flag bits, per-row codes, back-references and a palette) and the
// plain run-length one.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/decode_status.h"
#include "image/picture.h"

namespace trh2avd {

// Decodes a whole file's bytes into `picture`, whose buffer is reused.
DecodeStatus DecodeMoeData(std::span<const uint8_t> file, Picture& picture);

class MoeDecoder {
 public:
  DecodeStatus DecodeMoePicture(const std::string& path, Picture& picture);
  // Bytes of the file read last.
  size_t FileSize() const { return file_.size(); }
  // Why the last file could not be read (an errno value).
  int ReadError() const { return read_error_; }

 private:
  std::vector<uint8_t> file_;
  int read_error_ = 0;
};

}  // namespace trh2avd
