#pragma once
// The LZO1X calls: the level-8 "999" compressor the player's archives are
// made with, and the safe decompressor that reads them back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trh2avd {

class Lzo1x999Compressor {
 public:
  // Initialises the library; false when it refuses (a build mismatch).
  bool Init();
  // Compresses `data` into `packed`, which grows to the worst case of the
  // input first so that no entry is ever too large for it. Returns the
  // library's result code (0 for success) and sets packed_size.
  int Compress(std::span<const uint8_t> data, std::vector<uint8_t>& packed, size_t& packed_size);

  // The library's bound on the packed size of `length` bytes.
  static size_t WorstCase(size_t length) { return length + length / 16 + 64 + 3; }

 private:
  std::vector<uint8_t> work_memory_;
};

// The most an LZO1X stream of `packed_size` bytes can restore. Literals
// cost one input byte each. A match costs at least two input bytes and
// copies at most 255 bytes per byte it occupies: the longest form is an
// opcode, n zero bytes worth 255 each, a final count byte (at most 255)
// and two offset bytes, n + 4 bytes for at most 255 * n + 288 output bytes,
// which is below 255 * (n + 4). So no stream restores more than 255 times
// its own length, and a claimed size above that proves the entry damaged.
inline constexpr uint64_t kLzo1xMaxExpansion = 255;
inline uint64_t Lzo1xUnpackedBound(uint64_t packed_size) { return kLzo1xMaxExpansion * packed_size; }

// Restores exactly `unpacked_size` bytes; false for a damaged stream,
// including one whose claimed size its packed bytes cannot produce (refused
// before anything is allocated). The capacity of `data` is reused.
bool Lzo1xDecompress(std::span<const uint8_t> packed, size_t unpacked_size,
                     std::vector<uint8_t>& data);

// Restores only the first `wanted` bytes of a stream into `data` (fewer
// when the stream ends before), so that a header can be looked at without
// restoring an entry that may be gigabytes. False when the stream is
// damaged before that point. Reads nothing outside `packed`.
bool Lzo1xRestorePrefix(std::span<const uint8_t> packed, size_t wanted, std::vector<uint8_t>& data);

}  // namespace trh2avd
