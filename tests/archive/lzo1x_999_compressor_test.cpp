// Our LZO1X-999 compressor against the library's lzo1x_999_compress: the
// same stream, byte for byte, for inputs that reach each of its decisions
// (the first instructions, runs, short periods, every instruction form at
// the farthest offset it codes, the window's edge, the end of the input).

#include "archive/lzo1x_999_compressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "archive/lzo_codec.h"
#include "support/library_lzo.h"
#include "support/textured_data.h"

namespace trh2avd {
namespace {

std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data(size);
  for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
  return data;
}

std::vector<uint8_t> Periodic(size_t size, std::vector<uint8_t> period) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = period[i % period.size()];
  return data;
}

// Noise with the `length` bytes at 100 repeated `offset` bytes later, and
// once more with one byte changed behind it, so both the match and its
// shortened forms compete.
std::vector<uint8_t> RepeatAt(size_t offset, size_t length, uint32_t seed) {
  std::vector<uint8_t> data = Noise(100 + offset + 2 * length + 200, seed);
  std::copy_n(data.begin() + 100, length, data.begin() + static_cast<std::ptrdiff_t>(100 + offset));
  std::copy_n(data.begin() + 100, length, data.begin() + static_cast<std::ptrdiff_t>(100 + offset + length + 7));
  data[100 + offset + length + 7 + length / 2] ^= 0x5A;
  return data;
}

// A look-ahead behind a match of 32 bytes or more walks only 512
// candidates: the best one for the next position lies behind 600 poorer
// ones that share its first three bytes.
std::vector<uint8_t> FarBehindManyCandidates() {
  const std::vector<uint8_t> noise = Noise(2000, 99);
  const auto append = [](std::vector<uint8_t>& to, const uint8_t* from, size_t count) {
    for (size_t i = 0; i < count; ++i) to.push_back(from[i]);
  };
  std::vector<uint8_t> best = {0, 0, 0};
  append(best, noise.data(), 57);
  std::vector<uint8_t> data;
  append(data, noise.data() + 100, 1000);
  append(data, best.data(), best.size());
  append(data, noise.data() + 1200, 200);
  data.push_back(0xEE);  // a shorter copy of it behind a different byte
  append(data, best.data(), 40);
  for (size_t i = 0; i < 600; ++i) {
    const uint8_t poorer[] = {0, 0, 0, static_cast<uint8_t>(1 + i % 200), static_cast<uint8_t>(i / 3 + 1)};
    append(data, poorer, sizeof poorer);
  }
  data.push_back(0xEE);
  append(data, best.data(), best.size());
  append(data, noise.data() + 1500, 100);
  return data;
}

// Runs of one byte and of byte pairs, of many lengths, between short
// stretches of noise: long chains of one hash, entered and leaving the
// window in groups, and matches that reach across 256 Ki positions.
std::vector<uint8_t> RunsOfManyLengths(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data;
  while (data.size() < size) {
    const size_t run = 1 + rng() % (rng() % 8 == 0 ? 3000 : 60);
    const uint8_t a = static_cast<uint8_t>(rng() % 4), b = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : a;
    for (size_t i = 0; i < run; ++i) data.push_back(i % 2 == 0 ? a : b);
    for (size_t i = rng() % 6; i > 0; --i) data.push_back(static_cast<uint8_t>(rng()));
  }
  data.resize(size);
  return data;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint8_t> Ours(Lzo1x999Compressor& compressor, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> packed;
  size_t packed_size = 0;
  EXPECT_EQ(compressor.Compress(data, packed, packed_size), 0);
  EXPECT_LE(packed_size, Lzo1x999Compressor::WorstCase(data.size()));
  packed.resize(packed_size);
  return packed;
}

// The library's stream, ours, and that ours restores the input.
void ExpectSameAsLibrary(Lzo1x999Compressor& compressor, const std::vector<uint8_t>& data, const std::string& what) {
  const std::vector<uint8_t> ours = Ours(compressor, data);
  const std::vector<uint8_t> library = test::LibraryCompress999(data);
  if (ours != library) {
    const size_t first = static_cast<size_t>(
        std::mismatch(ours.begin(), ours.end(), library.begin(), library.end()).first - ours.begin());
    ADD_FAILURE() << what << " (" << data.size() << " bytes): streams of " << ours.size() << " and "
                  << library.size() << " bytes differ from byte " << first;
    return;
  }
  std::vector<uint8_t> restored;
  EXPECT_TRUE(Lzo1xDecompress(ours, data.size(), restored)) << what;
  EXPECT_TRUE(restored == data) << what;
}

TEST(Lzo1x999CompressorTest, HandMadeInputsPackAsTheLibraryPacksThem) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"1 byte", {7}},
      {"2 bytes", {7, 7}},
      {"3 bytes", {1, 2, 3}},
      {"4 bytes", {0, 0, 0, 0}},
      {"4 mixed bytes", {9, 9, 8, 9}},
      {"noise", Noise(100000, 1)},
      {"period 2", Periodic(20000, {1, 2})},
      {"period 3", Periodic(20000, {1, 2, 3})},
      {"period 4", Periodic(20000, {1, 2, 3, 4})},
      {"period 2 after noise", Concat(Noise(3000, 2), Periodic(9000, {0, 255}))},
      {"long run at the very end", Concat(Noise(5000, 3), std::vector<uint8_t>(100000, 0))},
      {"noise after a long run", Concat(std::vector<uint8_t>(70000, 0x41), Noise(3000, 4))},
      {"64 KiB of zeros", std::vector<uint8_t>(65536, 0)},
      {"64 KiB + 1 of noise", Noise(65537, 5)},
      {"1 MiB + 1 of zeros", std::vector<uint8_t>((1u << 20) + 1, 0)},
      {"a look-ahead's shorter walk", FarBehindManyCandidates()},
      {"1 MiB + 1 mixed", Concat(Noise(1u << 19, 6), Periodic((1u << 19) + 1, {5, 6, 7}))},
      {"runs of many lengths", RunsOfManyLengths(700000, 7)},
  };
  // All zero around the lengths where the literal, match and look-ahead
  // limits change.
  for (size_t length : {5u, 6u, 7u, 8u, 9u, 10u, 11u, 18u, 19u, 20u, 21u, 33u, 34u, 35u, 36u, 127u, 128u, 129u,
                        130u, 238u, 239u, 240u, 241u, 242u, 2047u, 2048u, 2049u, 2050u, 2051u, 2052u, 4097u, 4098u,
                        49150u, 49151u, 49152u, 49153u, 49154u}) {
    cases.emplace_back("zeros " + std::to_string(length), std::vector<uint8_t>(length, 0));
  }
  // Each instruction form at the farthest offset it reaches and one beyond,
  // with the lengths at its limits.
  const struct {
    size_t offset;
    std::vector<size_t> lengths;
  } reaches[] = {
      {0x400, {2, 3}},      {0x401, {2, 3}},           {0x800, {3, 8, 9}}, {0x801, {3, 8, 9}},
      {0xC00, {3, 4}},      {0xC01, {3, 4}},           {0x4000, {9, 33, 34, 300}},
      {0x4001, {9, 10, 11, 34, 35, 300}}, {0xBFFF, {3, 9, 10, 2048, 2049}}, {0xC000, {3, 9, 10, 2048}},
  };
  uint32_t seed = 10;
  for (const auto& reach : reaches) {
    for (size_t length : reach.lengths) {
      cases.emplace_back("offset " + std::to_string(reach.offset) + " length " + std::to_string(length),
                         RepeatAt(reach.offset, length, seed++));
    }
  }
  Lzo1x999Compressor compressor;  // one for all: nothing may leak from one input to the next
  for (const auto& [what, data] : cases) ExpectSameAsLibrary(compressor, data, what);
}

TEST(Lzo1x999CompressorTest, MixedTexturesPackAsTheLibraryPacksThem) {
  Lzo1x999Compressor compressor;
  std::mt19937 rng(19);
  for (int round = 0; round < 400; ++round) {
    const size_t max_size = round % 4 == 0 ? 200000 : round % 4 == 1 ? 5000 : 300;
    ExpectSameAsLibrary(compressor, test::Textured(rng, max_size), "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace trh2avd
