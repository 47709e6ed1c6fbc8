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

// Restores exactly `unpacked_size` bytes; false for a damaged stream.
bool Lzo1xDecompress(std::span<const uint8_t> packed, size_t unpacked_size,
                     std::vector<uint8_t>& data);

}  // namespace trh2avd
