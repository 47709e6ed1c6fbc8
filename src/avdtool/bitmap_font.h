#pragma once
// A 5 x 7 pixel font of printable ASCII for the names on a contact sheet.

#include <cstdint>

namespace trh2avd::avdtool {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Seven rows, bit 4 the leftmost pixel. Bytes outside printable ASCII are
// drawn as '?'.
const uint8_t* GlyphRows(uint8_t byte);

}  // namespace trh2avd::avdtool
