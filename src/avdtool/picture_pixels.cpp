/*
 * Decodes one row of a picture entry. Each pixel is a little-endian RGB565 value in the colour
 * plane after the header; its opacity byte, when present, lies in a plane after all count colour
 * values.
 */
#include "avdtool/picture_pixels.h"

#include "common/bytes.h"
#include "image/pdt10_entry.h"

namespace trh2avd::avdtool {

void DecodePictureRow(std::span<const uint8_t> entry, const PictureInfo& info, uint64_t y, std::span<uint8_t> rgba) {
  const uint64_t first = y * info.layout.half_width;
  const uint64_t opacity_plane = kPdt10HeaderSize + 2 * info.layout.count;
  for (uint64_t x = 0; x < info.layout.half_width; ++x) {
    const uint64_t value = first + x;
    const uint16_t colour = GetU16LE(entry, kPdt10HeaderSize + 2 * value);
    const uint32_t opacity = info.has_opacity ? entry[opacity_plane + value] : 255;
    uint8_t* pixel = rgba.data() + 4 * x;
    // Red 31 expands to 255. At opacity 128, a stored 64 unweights to (64*255+64)/128 = 128.
    pixel[0] = Unweight(Expand5(colour >> 11), opacity);
    pixel[1] = Unweight(Expand6((colour >> 5) & 63), opacity);
    pixel[2] = Unweight(Expand5(colour & 31), opacity);
    pixel[3] = static_cast<uint8_t>(opacity);
  }
}

}  // namespace trh2avd::avdtool
