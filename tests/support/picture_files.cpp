/*
 * Builds picture and mask files as byte vectors. Run-length pictures and shadow masks share one
 * layout: width and height as 16-bit little-endian values, then literal records of at most 127
 * values, then a zero end record. CodedMoe derives flags and deltas from the code bytes and writes
 * its header with the section sizes, then flags, deltas, indices and palette colours.
 */
#include "support/picture_files.h"

#include <algorithm>
#include <random>

namespace trh2avd::test {
namespace {

// The low byte goes first: little-endian.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

template <typename Value>
std::vector<uint8_t> LiteralRecords(uint16_t width, uint16_t height, const std::vector<Value>& values) {
  std::vector<uint8_t> file;
  PutU16(file, width);
  PutU16(file, height);
  // Values are split into records of at most 127. For example, 300 values give records of 127, 127
  // and 46, headed 0xFF, 0xFF and 0xAE.
  for (size_t i = 0; i < values.size(); i += 127) {
    const size_t n = std::min<size_t>(127, values.size() - i);
    file.push_back(static_cast<uint8_t>(0x80 + n));
    for (size_t j = 0; j < n; ++j) {
      // Mask values take one byte each, and colours take their three bytes in blue, green, red
      // order.
      if constexpr (std::is_same_v<Value, uint8_t>) {
        file.push_back(values[i + j]);
      } else {
        file.insert(file.end(), values[i + j].begin(), values[i + j].end());
      }
    }
  }
  file.push_back(0x00);
  return file;
}

}  // namespace

std::vector<uint8_t> CodedMoe(uint16_t width, uint16_t height, const std::vector<uint8_t>& codes,
                              const std::vector<uint8_t>& indices, const std::vector<Colour>& palette) {
  // There is one code per four pixels of a row, so a width that is not a multiple of 4 drops its
  // last pixels from the count.
  const size_t groups = width / 4;
  std::vector<uint8_t> flags, deltas, row(groups, 0);
  // Each code is XORed with the code in the same column one row up (zeros before the first row). A
  // nonzero result sets that code's flag bit, most significant bit first, and is stored as a
  // delta. For width 8 with codes 5 5 5 7, the flags are 0xD0 and the deltas 5 5 2.
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i % 8 == 0) flags.push_back(0);
    const uint8_t delta = row[i % groups] ^ codes[i];
    if (delta != 0) {
      flags.back() |= static_cast<uint8_t>(0x80 >> (i % 8));
      deltas.push_back(delta);
    }
    row[i % groups] = codes[i];
  }
  std::vector<uint8_t> file = {0x4D, 0x4D, 0x44, 0x1A};
  PutU16(file, width);
  PutU16(file, height);
  PutU32(file, static_cast<uint32_t>(flags.size()));
  // The second size counts flags and deltas together, not deltas alone.
  PutU32(file, static_cast<uint32_t>(flags.size() + deltas.size()));
  PutU32(file, static_cast<uint32_t>(indices.size()));
  PutU32(file, 0);
  file.insert(file.end(), flags.begin(), flags.end());
  file.insert(file.end(), deltas.begin(), deltas.end());
  file.insert(file.end(), indices.begin(), indices.end());
  for (const Colour& c : palette) file.insert(file.end(), c.begin(), c.end());
  return file;
}

std::vector<uint8_t> RunLengthMoe(uint16_t width, uint16_t height, const std::vector<Colour>& pixels) {
  return LiteralRecords(width, height, pixels);
}

std::vector<uint8_t> NoisyMoe(uint16_t width, uint16_t height, uint32_t seed) {
  // The generator is seeded, so one seed always gives the same pixels. Each pixel takes the low
  // three bytes of one 32-bit draw.
  std::mt19937 random(seed);
  std::vector<Colour> pixels(size_t{width} * height);
  for (Colour& pixel : pixels) {
    const uint32_t bits = random();
    pixel = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16)};
  }
  return RunLengthMoe(width, height, pixels);
}

std::vector<uint8_t> ShadowFile(uint16_t width, uint16_t height, const std::vector<uint8_t>& values) {
  return LiteralRecords(width, height, values);
}

}  // namespace trh2avd::test
