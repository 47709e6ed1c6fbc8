// Our LZO1X decoder against the library's safe decoder: the same bytes
// from every stream the compressor makes, and the same verdict on damaged
// streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/lzo_codec.h"
#include "support/library_lzo.h"
#include "support/textured_data.h"

namespace trh2avd {
namespace {

struct OurResult {
  bool ok = false;
  std::vector<uint8_t> data;
  std::string error;
};

OurResult DecodeWithOurs(const std::vector<uint8_t>& packed, size_t capacity) {
  OurResult result;
  result.data.resize(capacity);
  const Lzo1xDecodeResult decoded = DecodeLzo1x(packed, result.data);
  result.ok = decoded.ok;
  result.data.resize(decoded.restored);
  if (decoded.error != nullptr) result.error = decoded.error;
  return result;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
  Lzo1x999Compressor compressor;
  std::vector<uint8_t> packed;
  size_t packed_size = 0;
  EXPECT_EQ(compressor.Compress(data, packed, packed_size), 0);
  packed.resize(packed_size);
  return packed;
}

std::vector<uint8_t> RandomData(std::mt19937& rng) { return test::Textured(rng, 70000); }

TEST(Lzo1xDecoderTest, RestoresWhatTheCompressorPacks) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const std::vector<uint8_t> data = RandomData(rng);
    const std::vector<uint8_t> packed = Compress(data);
    const auto ours = DecodeWithOurs(packed, data.size());
    ASSERT_TRUE(ours.ok) << "round " << round << ": " << ours.error;
    ASSERT_EQ(ours.data, data) << "round " << round;
    EXPECT_EQ(test::LibraryDecompress(packed, data.size()).data, data) << "round " << round;
  }
}

TEST(Lzo1xDecoderTest, AgreesWithTheLibraryOnDamagedStreams) {
  std::mt19937 rng(11);
  int failures = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> data = RandomData(rng);
    data.resize(std::min<size_t>(data.size(), 4000));
    std::vector<uint8_t> packed = Compress(data);
    switch (round % 3) {
      case 0:
        packed.resize(std::uniform_int_distribution<size_t>(0, packed.size() - 1)(rng));
        break;
      case 1:
        for (int flips = 0; flips < 3; ++flips) packed[rng() % packed.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        break;
      default:
        for (uint8_t& b : packed) b = static_cast<uint8_t>(rng());
    }
    // Sometimes too small an output, so output overruns are compared too.
    const size_t capacity = round % 5 == 0 ? data.size() / 2 : data.size() + 64;
    const test::LibraryDecodeResult library = test::LibraryDecompress(packed, capacity);
    const auto ours = DecodeWithOurs(packed, capacity);
    ASSERT_EQ(ours.ok, library.ok) << "round " << round << ": " << ours.error;
    if (ours.ok) {
      EXPECT_EQ(ours.data, library.data) << "round " << round;
    }
    failures += ours.ok ? 0 : 1;
  }
  EXPECT_GT(failures, 200);  // the damage did reach the decoders
}

// The format's longest match: an opcode, zero bytes worth 255 each, a count
// and an offset; it is what bounds a stream's expansion.
std::vector<uint8_t> LongestMatchStream(size_t zero_bytes) {
  std::vector<uint8_t> packed(3 + zero_bytes + 6, 0);
  const uint8_t head[] = {0x12, 'A', 0x20};  // one literal, then a match 1 back
  const uint8_t tail[] = {0xFF, 0x00, 0x00, 0x11, 0x00, 0x00};
  std::copy(std::begin(head), std::end(head), packed.begin());
  std::copy(std::begin(tail), std::end(tail), packed.end() - 6);
  return packed;
}

TEST(Lzo1xDecoderTest, LongestMatchesStayWithinTheExpansionBound) {
  for (size_t zeros : {0u, 1u, 100u, 5000u}) {
    const std::vector<uint8_t> packed = LongestMatchStream(zeros);
    const size_t unpacked = 1 + 255 * zeros + 288;
    const auto ours = DecodeWithOurs(packed, unpacked);
    ASSERT_TRUE(ours.ok) << ours.error;
    EXPECT_EQ(ours.data, std::vector<uint8_t>(unpacked, 'A'));
    EXPECT_LE(unpacked, Lzo1xUnpackedBound(packed.size()));
    std::vector<uint8_t> restored;
    EXPECT_TRUE(Lzo1xDecompress(packed, unpacked, restored));
    EXPECT_EQ(restored, ours.data);
  }
}

TEST(Lzo1xDecoderTest, RefusesStreamsThatLeaveTheirBuffers) {
  const struct {
    const char* what;
    std::vector<uint8_t> packed;
    size_t capacity;
  } cases[] = {
      {"empty input", {}, 10},
      {"match before any output", {0x20, 0x01, 0x00, 0x00, 0x11, 0x00, 0x00}, 100},
      {"match further back than the output", {0x12, 'A', 0x20, 0x05, 0x04, 0x00, 0x11, 0x00, 0x00}, 100},
      {"literals past the input", {0x30, 'A', 'B'}, 100},
      {"literals past the output", {0x15, 'A', 'B', 'C', 'D', 0x11, 0x00, 0x00}, 3},
      {"no end marker", {0x13, 'A', 'B'}, 100},
      {"bytes after the end marker", {0x11, 0x00, 0x00, 0x00}, 100},
      {"zero run with no end", {0x12, 'A', 0x20, 0x00, 0x00}, 100000},
  };
  for (const auto& c : cases) {
    const auto ours = DecodeWithOurs(c.packed, c.capacity);
    EXPECT_FALSE(ours.ok) << c.what;
    EXPECT_FALSE(ours.error.empty()) << c.what;
    EXPECT_LE(ours.data.size(), c.capacity) << c.what;
    EXPECT_FALSE(test::LibraryDecompress(c.packed, c.capacity).ok) << c.what;
  }
}

// The header of an entry is read before the entry is restored: the first
// bytes of a stream must be exactly those the whole stream restores, for
// every kind of stream, and damage must never take the decoder outside it.
TEST(Lzo1xRestorePrefixTest, GivesTheFirstBytesTheWholeStreamRestores) {
  std::mt19937 rng(13);
  std::vector<uint8_t> prefix;
  for (int round = 0; round < 60; ++round) {
    const std::vector<uint8_t> data = RandomData(rng);
    const std::vector<uint8_t> packed = Compress(data);
    for (const size_t wanted : {size_t{0}, size_t{1}, size_t{32}, size_t{99}, data.size() / 2, data.size(),
                                data.size() + 10}) {
      ASSERT_TRUE(Lzo1xRestorePrefix(packed, wanted, prefix)) << "round " << round << ", " << wanted;
      const size_t expected = std::min(wanted, data.size());
      ASSERT_EQ(prefix, std::vector<uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(expected)))
          << "round " << round << ", " << wanted;
    }
  }
  for (size_t zeros : {0u, 1u, 5000u}) {  // the longest matches: a header, then a huge run
    ASSERT_TRUE(Lzo1xRestorePrefix(LongestMatchStream(zeros), 32, prefix));
    EXPECT_EQ(prefix, std::vector<uint8_t>(32, 'A'));
  }
}

TEST(Lzo1xRestorePrefixTest, DamagedStreamsStayInsideTheirBytes) {
  std::mt19937 rng(17);
  std::vector<uint8_t> prefix;
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> data = RandomData(rng);
    data.resize(std::min<size_t>(data.size(), 4000));
    std::vector<uint8_t> packed = Compress(data);
    if (round % 2 == 0) {
      packed.resize(std::uniform_int_distribution<size_t>(0, packed.size() - 1)(rng));
    } else {
      for (int flips = 0; flips < 3; ++flips) packed[rng() % packed.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
    }
    // Copied, so the address sanitizer sees a read past the stream's end.
    const std::vector<uint8_t> exact(packed.begin(), packed.end());
    const bool ok = Lzo1xRestorePrefix(exact, 64, prefix);
    EXPECT_LE(prefix.size(), 64u);
    const test::LibraryDecodeResult library = test::LibraryDecompress(exact, data.size() + 64);
    if (library.ok) {  // a stream the library restores whole, damaged or not, has its first bytes
      EXPECT_TRUE(ok) << "round " << round;
      const size_t common = std::min(prefix.size(), library.data.size());
      EXPECT_TRUE(std::equal(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(common),
                             library.data.begin()))
          << "round " << round;
    }
  }
  for (const auto& packed : std::vector<std::vector<uint8_t>>{
           {}, {0x20, 0x01, 0x00}, {0x12, 'A', 0x20, 0x05, 0x04}, {0x30, 'A', 'B'}, {0x12, 'A', 0x20, 0x00, 0x00}}) {
    EXPECT_FALSE(Lzo1xRestorePrefix(packed, 1000, prefix)) << packed.size();
  }
}

}  // namespace
}  // namespace trh2avd
