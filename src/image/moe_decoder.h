#pragma once
// The game's ".MOE" pictures, in either of their two layouts: the coded
// one (flag bits, per-row codes, back-references and a palette) and the
// plain run-length one.

#include <cstdint>
#include <span>
#include <string>

#include "image/decode_status.h"
#include "image/picture.h"
#include "image/picture_file.h"

namespace trh2avd {

// Decodes a whole file's bytes into `picture`, whose buffer is reused.
DecodeStatus DecodeMoeData(std::span<const uint8_t> file, Picture& picture);

class MoeDecoder {
 public:
  DecodeStatus DecodeMoePicture(const std::string& path, Picture& picture);
  // The file read last.
  const PictureFile& File() const { return file_; }

 private:
  PictureFile file_;
};

}  // namespace trh2avd
