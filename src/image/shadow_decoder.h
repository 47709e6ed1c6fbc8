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

}  // namespace trh2avd
