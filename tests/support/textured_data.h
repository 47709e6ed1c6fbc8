#pragma once
// Data of every texture a compressor treats differently, for the LZO tests.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace trh2avd::test {

// Up to `max_size` bytes of mixed textures: noise over a small or full
// alphabet, runs, short periods and copies of earlier data, near and far.
std::vector<uint8_t> Textured(std::mt19937& rng, size_t max_size);

}  // namespace trh2avd::test
