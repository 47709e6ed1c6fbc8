#pragma once
// The game's ".MOE" pictures, in either of their two layouts: the coded
// one (flag bits, per-row codes, back-references and a palette) and the
// plain run-length one.

#include <cstdint>
#include <span>
#include <string>

#include "image/decode_status.h"
#include "image/picture.h"

namespace trh2avd {

// Decodes a whole file's bytes into `picture`, whose buffer is reused.
DecodeStatus DecodeMoeData(std::span<const uint8_t> file, Picture& picture);

}  // namespace trh2avd
