/*
 * Builds a random buffer of a uniformly drawn length up to max_size by appending pieces of 1 to
 * 3000 bytes, each of a randomly chosen texture, and then cutting the result to that length.
 */
#include "support/textured_data.h"

namespace trh2avd::test {

std::vector<uint8_t> Textured(std::mt19937& rng, size_t max_size) {
  const size_t size = std::uniform_int_distribution<size_t>(0, max_size)(rng);
  const unsigned alphabet = 1 + rng() % 256;
  std::vector<uint8_t> data;
  data.reserve(size);
  while (data.size() < size) {
    const size_t piece = std::uniform_int_distribution<size_t>(1, 3000)(rng);
    // Cases 3 and 4 both reach default, so copies come up twice as often as each other texture.
    switch (rng() % 5) {
      case 0:
        for (size_t i = 0; i < piece; ++i) data.push_back(static_cast<uint8_t>(rng() % alphabet));
        break;
      case 1:
        data.insert(data.end(), piece, static_cast<uint8_t>(rng()));
        break;
      case 2: {
        const size_t period = 1 + rng() % 4;
        const uint32_t pattern = rng();
        // Period 1 repeats the pattern's lowest byte, and period 2 alternates its two lowest
        // bytes.
        for (size_t i = 0; i < piece; ++i) data.push_back(static_cast<uint8_t>(pattern >> (8 * (i % period))));
        break;
      }
      default:
        if (data.empty()) break;
        const size_t from = std::uniform_int_distribution<size_t>(0, data.size() - 1)(rng);
        // Since size grows with each push, this reads from+i, an overlapping copy: size 10, from 8
        // repeats bytes 8 and 9 with period 2.
        for (size_t i = 0; i < piece; ++i) data.push_back(data[from + i % (data.size() - from)]);
    }
  }
  // The last piece usually overshoots, so the result is trimmed back to size.
  data.resize(size);
  return data;
}

}  // namespace trh2avd::test
