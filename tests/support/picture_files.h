#pragma once
// Builds small picture and mask files for the tests.

#include <array>
#include <cstdint>
#include <vector>

namespace trh2avd::test {

using Colour = std::array<uint8_t, 3>;  // blue, green, red

// A coded picture: one code byte per group of four pixels (row-major), the
// palette indices of its literal pixels in order, and the palette. Flags
// and deltas are derived from the codes.
std::vector<uint8_t> CodedMoe(uint16_t width, uint16_t height, const std::vector<uint8_t>& codes,
                              const std::vector<uint8_t>& indices, const std::vector<Colour>& palette);

// A run-length picture of literal records, with an end record.
std::vector<uint8_t> RunLengthMoe(uint16_t width, uint16_t height, const std::vector<Colour>& pixels);

// A run-length picture of pseudo-random colours (the same for a seed):
// its entry hardly compresses, so its size in the archive is known.
std::vector<uint8_t> NoisyMoe(uint16_t width, uint16_t height, uint32_t seed);

// A shadow mask of literal records, with an end record.
std::vector<uint8_t> ShadowFile(uint16_t width, uint16_t height, const std::vector<uint8_t>& values);

}  // namespace trh2avd::test
