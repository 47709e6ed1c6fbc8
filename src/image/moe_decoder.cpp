#include "image/moe_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/bytes.h"
#include "image/run_length.h"

namespace trh2avd {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {0x4D, 0x4D, 0x44, 0x1A};
constexpr size_t kMoeHeaderSize = 24;
constexpr size_t kBytesPerPixel = 3;

// Back-reference bases: rows up in the high byte, pixels left in the low.
constexpr std::array<uint32_t, 16> kDistanceBases = {0x000, 0x002, 0x004, 0x008, 0x100, 0x102,
                                                     0x200, 0x202, 0x204, 0x400, 0x402, 0x404,
                                                     0x800, 0x802, 0x804, 0x1000};

// Sizes the canvas without clearing it: the decoders write pixels from the
// first one on, and ClearFrom blanks what they did not reach (clearing the
// whole canvas first cost as much as a reduction).
bool PrepareCanvas(uint32_t width, uint32_t height, Picture& picture) {
  if (uint64_t{width} * height > kMaxPicturePixels) return false;
  picture.Width = width;
  picture.Height = height;
  picture.pixels.resize(size_t{width} * height * kBytesPerPixel);
  return true;
}

// Black from pixel `first` to the end: what a damaged file did not reach
// keeps nothing of the picture decoded before into the same buffer.
void ClearFrom(size_t first, Picture& picture) {
  const size_t from = std::min(first * kBytesPerPixel, picture.pixels.size());
  std::fill(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), picture.pixels.end(), 0);
}

// The coded layout. Every stream is read only inside the file; a stream
// that runs out stops decoding where it is. Returns the pixel it stopped
// at: the pixels before it were written, except, in pictures whose width is
// no multiple of 4, the last columns of each row, which no code reaches.
size_t DecodeCoded(std::span<const uint8_t> file, Picture& picture) {
  const size_t width = picture.Width;
  const uint64_t delta_offset = GetU32LE(file, 8);
  const uint64_t index_offset = GetU32LE(file, 12);
  const uint64_t index_length = GetU32LE(file, 16);

  std::array<size_t, 16> distance;
  for (size_t n = 0; n < distance.size(); ++n) {
    distance[n] = ((kDistanceBases[n] >> 8) * width + (kDistanceBases[n] & 0xFF)) & ~size_t{1};
  }

  const uint64_t size = file.size();
  uint64_t flag_pos = kMoeHeaderSize;
  uint8_t flag_mask = 0x80;
  uint64_t delta_pos = kMoeHeaderSize + delta_offset;
  uint64_t index_pos = kMoeHeaderSize + index_offset;
  const uint64_t palette = index_pos + index_length;
  // Indices are read up to the palette or the file's end; an index counts
  // only when its whole entry lies in the file.
  const uint64_t index_end = std::min(palette, size);
  const uint64_t palette_entries = palette < size ? (size - palette) / kBytesPerPixel : 0;
  const size_t groups = width / 4;
  std::vector<uint8_t> code_row(groups, 0);
  uint8_t* pixels = picture.pixels.data();
  size_t out = 0;

  for (size_t y = 0; y < picture.Height; ++y) {
    // Rows start at whole rows of Width pixels, also when Width is no
    // multiple of 4: the distances count such rows.
    out = y * width;
    for (size_t g = 0; g < groups; ++g) {
      if (flag_pos >= size) return out;
      const bool changed = (file[flag_pos] & flag_mask) != 0;
      flag_mask >>= 1;
      if (flag_mask == 0) {
        flag_mask = 0x80;
        ++flag_pos;
      }
      if (changed) {
        if (delta_pos >= size) return out;
        code_row[g] ^= file[delta_pos++];
      }
      const uint8_t code = code_row[g];
      // Each nibble codes two pixels.
      for (const uint8_t nibble : {static_cast<uint8_t>(code >> 4), static_cast<uint8_t>(code & 0x0F)}) {
        uint8_t* target = pixels + out * kBytesPerPixel;
        if (nibble != 0) {
          // Every distance is at least two pixels, so both pixels come from
          // before the pair and are copied at once.
          if (out < distance[nibble]) return out;
          std::memcpy(target, target - distance[nibble] * kBytesPerPixel, 2 * kBytesPerPixel);
          out += 2;
          continue;
        }
        for (int i = 0; i < 2; ++i, ++out, target += kBytesPerPixel) {
          if (index_pos >= index_end) return out;
          const uint8_t index = file[index_pos++];
          if (index >= palette_entries) return out;
          std::memcpy(target, file.data() + palette + size_t{index} * kBytesPerPixel, kBytesPerPixel);
        }
      }
    }
  }
  return out;
}

}  // namespace

DecodeStatus DecodeMoeData(std::span<const uint8_t> file, Picture& picture) {
  if (file.size() < 4) return DecodeStatus::kTooShort;
  const bool coded = std::equal(kMagic.begin(), kMagic.end(), file.begin());
  if (coded) {
    if (file.size() < kMoeHeaderSize) return DecodeStatus::kTooShort;
    if (!PrepareCanvas(GetU16LE(file, 4), GetU16LE(file, 6), picture)) return DecodeStatus::kTooLarge;
    if (picture.Width % 4 != 0) ClearFrom(0, picture);  // the columns no code reaches
    ClearFrom(DecodeCoded(file, picture), picture);
  } else {
    if (!PrepareCanvas(GetU16LE(file, 0), GetU16LE(file, 2), picture)) return DecodeStatus::kTooLarge;
    ClearFrom(DecodeRunRecords(file, 4, picture.pixels, kBytesPerPixel), picture);
  }
  return DecodeStatus::kOk;
}

}  // namespace trh2avd
