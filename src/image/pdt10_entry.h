#pragma once
// The half-size pictures the player shows: a 32-byte header, a plane of
// RGB565 values and, for pictures with transparent parts, a plane of
// opacities, both of (width / 2) x (height / 2) values.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/picture.h"

namespace trh2avd {

// The header: "PDT10" at 0, then u32 LE fields: the full picture's width
// at 12 and height at 16, and at 28 the offset of the opacity plane from
// the colour plane (2 x the values per plane), or 0 when there is none.
inline constexpr size_t kPdt10HeaderSize = 32;
inline constexpr std::string_view kPdt10Signature = "PDT10";
inline constexpr size_t kPdt10WidthOffset = 12;
inline constexpr size_t kPdt10HeightOffset = 16;
inline constexpr size_t kPdt10OpacityOffsetField = 28;

// Sizes of the entry of a FullWidth x FullHeight picture.
struct Pdt10Layout {
  uint32_t FullWidth = 0;
  uint32_t FullHeight = 0;
  size_t half_width = 0;
  size_t half_height = 0;
  size_t count = 0;  // values per plane

  Pdt10Layout(uint32_t full_width, uint32_t full_height)
      : FullWidth(full_width),
        FullHeight(full_height),
        half_width(full_width / 2),
        half_height(full_height / 2),
        count(half_width * half_height) {}

  size_t ColourPlaneOffset() const { return kPdt10HeaderSize; }
  size_t OpacityPlaneOffset() const { return kPdt10HeaderSize + 2 * count; }
  size_t EntryLength(bool has_opacity) const { return kPdt10HeaderSize + (has_opacity ? 3 : 2) * count; }
};

// The largest picture an entry can hold for the player: the game's pictures
// give their sides in 16 bits, and none of more than kMaxPicturePixels is
// converted. A header claiming more comes from no game.
inline constexpr uint32_t kMaxPdt10Side = 65535;
inline bool Pdt10SidesPlayable(const Pdt10Layout& layout) {
  return layout.FullWidth <= kMaxPdt10Side && layout.FullHeight <= kMaxPdt10Side &&
         uint64_t{layout.FullWidth} * layout.FullHeight <= kMaxPicturePixels;
}

// Sizes `entry` for an entry with opacity plane; its bytes are left as they
// are, for WritePdt10Header and a reduction to write them all.
void PrepareEntryBuffer(const Pdt10Layout& layout, std::vector<uint8_t>& entry);

void WritePdt10Header(const Pdt10Layout& layout, bool has_opacity, std::span<uint8_t> entry);

inline void PutColour(std::span<uint8_t> entry, size_t offset, uint16_t rgb565) {
  entry[offset] = static_cast<uint8_t>(rgb565);
  entry[offset + 1] = static_cast<uint8_t>(rgb565 >> 8);
}

// "BG01.PDT" for ".../Bg01.moe": the file's name up to its first ".".
std::string PictureEntryName(std::string_view path);

}  // namespace trh2avd
