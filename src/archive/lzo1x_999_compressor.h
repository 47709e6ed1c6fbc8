#pragma once
// Our LZO1X-999 compressor: the level-8 "999" stream the player's archives
// are made with, taking the same decisions as the LZO library's
// lzo1x_999_compress (window, hash chains and their limits, lazy matching,
// trading matches for cheaper codes), so that every stream is byte for byte
// the library's.
//
// The state is kept in absolute input positions instead of a ring buffer of
// copied bytes: the input stays where it is, and a position's hash chain is
// a stretch of an array of positions sorted by hash. Work memory (under
// 4 MB) is allocated once and reused for every entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trh2avd {

class Lzo1x999Compressor {
 public:
  Lzo1x999Compressor();

  // Compresses `data` into `packed`, which grows to the worst case of the
  // input first so that no entry is ever too large for it. Returns 0 and
  // sets packed_size; -1 for an input too large for 32-bit positions.
  int Compress(std::span<const uint8_t> data, std::vector<uint8_t>& packed, size_t& packed_size);

  // The bound on the packed size of `length` bytes.
  static size_t WorstCase(size_t length) { return length + length / 16 + 64 + 3; }

 private:
  // What one search found: the longest match (length 1 means none) and,
  // for the lengths that can be traded down to a cheaper instruction, the
  // first candidate that reached each of them.
  struct SearchResult {
    uint32_t length = 0;
    uint32_t offset = 0;
    uint32_t position = 0;           // where the search was made
    uint64_t first_at_length = 0;    // bit n: first_position[n] is set
    uint32_t first_position[34] = {};
  };

  void Reset(std::span<const uint8_t> data);
  // Sorts the positions a block of positions from `start` on can meet in
  // its searches (the block and the window before it) by hash, oldest
  // first: a position's chain is then the run of entries just below its
  // own, and a walk reads one array backwards instead of following links.
  void PrepareBlock(uint32_t start);
  // Enters the positions from `first` up to `end` into the chains without
  // searching (inside a match).
  void SkipRange(uint32_t first, uint32_t end);
  // Searches at `position` with at most `chain_limit` candidates, then
  // enters it; the result lands in last_.
  void Search(uint32_t position, uint32_t chain_limit);
  uint32_t Hash3(uint32_t position) const;
  uint32_t Key2(uint32_t position) const;
  uint32_t OffsetOfFirstAt(uint32_t length) const;
  // Trades a long, far match for a one or two bytes shorter one that costs
  // fewer bytes to code, when the last search saw such a candidate.
  void ShortenForCheaperCode(uint32_t& length, uint32_t& offset) const;

  const uint8_t* in_ = nullptr;
  uint32_t size_ = 0;
  SearchResult last_;
  uint32_t sorted_from_ = 0;                // the oldest position in sorted_
  uint32_t block_start_ = 0;                // the block of positions prepared
  uint32_t block_end_ = 0;
  std::vector<uint16_t> hash_;              // 3-byte hash of each position from sorted_from_
  std::vector<uint32_t> bucket_;            // counting sort: where each hash's positions go
  std::vector<uint32_t> sorted_;            // positions from sorted_from_ by hash, then position
  std::vector<uint32_t> rank_;              // where each position of the block is in sorted_
  std::vector<uint16_t> chain_count_;       // positions in the window with each hash
  std::vector<uint16_t> searched_length_;   // a position's own best length when searched, by position mod ring
  // The newest position of each 2-byte value, plus kWindow + 1: above the
  // position searched exactly while still in its window (0: none yet).
  std::vector<uint32_t> pair_head_;
};

}  // namespace trh2avd
