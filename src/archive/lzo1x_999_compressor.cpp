#include "archive/lzo1x_999_compressor.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace trh2avd {
namespace {

// The search: how far back, how long, how many candidates.
constexpr uint32_t kWindow = 0xBFFF;          // the farthest offset the far form can code
constexpr uint32_t kLongestMatch = 2048;      // and the longest match searched for
constexpr uint32_t kChainLimit = 2048;        // candidates looked at per search
constexpr uint32_t kReducedChainLimit = 512;  // ... in a look-ahead behind a long match
constexpr uint32_t kGoodLength = 32;          // a match this long earns only the reduced limit
constexpr uint32_t kLazyLengthLimit = 128;    // no look-ahead behind a match this long
constexpr uint32_t kLazySteps = 2;            // positions looked ahead for a better match
constexpr uint32_t kHashSize = 1u << 14;
constexpr uint32_t kBlockSize = 1u << 18;     // positions prepared at once
constexpr uint32_t kPrefetchDistance = 8;
constexpr uint32_t kRingSize = 1u << 16;      // > kWindow: a position's slot outlives its window
constexpr uint32_t kRingMask = kRingSize - 1;
// Positions are 32-bit, and the 2-byte table adds kWindow + 1 to them.
constexpr uint64_t kLargestInput = std::numeric_limits<uint32_t>::max() - kWindow - kLongestMatch;
// Recorded for positions never searched (inside a match, or at the very
// end); longer than any match, so such a position never ends a walk.
constexpr uint16_t kNeverSearched = kLongestMatch + 1;
// Lengths below this remember the first candidate that reached them.
constexpr uint32_t kShortenableLengths = 34;

// The instruction forms of the stream and their reach.
constexpr uint32_t kPairMaxOffset = 0x400;        // 2-byte match, after 1..3 literals
constexpr uint32_t kShortMaxLength = 8;           // 3..8 bytes in two bytes of code
constexpr uint32_t kShortMaxOffset = 0x800;
constexpr uint32_t kTripleAfterRunMaxOffset = 0xC00;  // 3 bytes, after 4+ literals
constexpr uint32_t kMidMaxOffset = 0x4000;
constexpr uint32_t kMidMaxLength = 33;            // longer ones add length bytes
constexpr uint32_t kFarMaxLength = 9;
constexpr uint8_t kMidOpcode = 32;
constexpr uint8_t kFarOpcode = 16;
constexpr uint8_t kEndOpcode = 17;                // a far match of offset 0 ends the stream
constexpr uint32_t kFirstRunMaxLength = 238;      // a first literal run coded in its opcode

// The chains' hash of three bytes. For two given first bytes it tells the
// third apart, so a candidate whose first two bytes match matches three.
uint32_t HashTriple(uint32_t b0, uint32_t b1, uint32_t b2) {
  return ((0x9f5fu * ((((b0 << 5) ^ b1) << 5) ^ b2)) >> 5) & (kHashSize - 1);
}

uint16_t Load16(const uint8_t* bytes) {
  uint16_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

uint64_t Load64(const uint8_t* bytes) {
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Equal bytes at the start of a and b, at most `limit`.
uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t length = 0;
  while (length + 8 <= limit) {
    const uint64_t difference = Load64(a + length) ^ Load64(b + length);
    if (difference != 0) return length + static_cast<uint32_t>(__builtin_ctzll(difference) / 8);
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

// Bytes a match costs in the stream after `literals` literals; 0 when no
// form can code it there.
uint32_t CodedLength(uint32_t length, uint32_t offset, uint32_t literals) {
  if (length < 2) return 0;
  if (length == 2) return offset <= kPairMaxOffset && literals > 0 && literals < 4 ? 2 : 0;
  if (length <= kShortMaxLength && offset <= kShortMaxOffset) return 2;
  if (length == 3 && offset <= kTripleAfterRunMaxOffset && literals >= 4) return 2;
  uint32_t opcode_limit = 0;
  if (offset <= kMidMaxOffset) {
    opcode_limit = kMidMaxLength;
  } else if (offset <= kWindow) {
    opcode_limit = kFarMaxLength;
  } else {
    return 0;
  }
  if (length <= opcode_limit) return 3;
  uint32_t rest = length - opcode_limit;
  uint32_t cost = 4;
  while (rest > 255) {
    rest -= 255;
    ++cost;
  }
  return cost;
}

// How much longer a match one or two positions later must be to pay for
// the literals it adds and the cost of its code. Computed with the same
// wrap-around as the reference, then held at zero from below.
uint64_t RequiredGain(uint64_t ahead, uint64_t literals_now, uint64_t literals_later, uint64_t cost_now,
                      uint64_t cost_later, uint64_t cost_of_shortened) {
  uint64_t gain = ahead;
  if (literals_now <= 3) {
    gain += literals_later <= 3 ? 0 : 2;
  } else if (literals_now <= 18) {
    gain += literals_later <= 18 ? 0 : 1;
  }
  gain += (cost_later - cost_now) * 2;
  if (cost_of_shortened != 0) gain -= (ahead - cost_of_shortened) * 2;
  if (static_cast<int64_t>(gain) < 0) gain = 0;
  return gain;
}

uint8_t* PutLength(uint8_t* op, uint32_t rest) {
  while (rest > 255) {
    rest -= 255;
    *op++ = 0;
  }
  *op++ = static_cast<uint8_t>(rest);
  return op;
}

// The stream's writer: literal runs and matches, and the state their
// codes depend on.
class StreamWriter {
 public:
  explicit StreamWriter(uint8_t* out) : start_(out), op_(out) {}

  bool Empty() const { return op_ == start_; }
  size_t Size() const { return static_cast<size_t>(op_ - start_); }

  void Literals(const uint8_t* bytes, uint32_t count) {
    if (Empty() && count <= kFirstRunMaxLength) {
      *op_++ = static_cast<uint8_t>(kEndOpcode + count);
    } else if (count <= 3) {
      op_[-2] = static_cast<uint8_t>(op_[-2] | count);  // the previous match's spare bits
    } else if (count <= 18) {
      *op_++ = static_cast<uint8_t>(count - 3);
    } else {
      *op_++ = 0;
      op_ = PutLength(op_, count - 18);
    }
    std::memcpy(op_, bytes, count);
    op_ += count;
  }

  // The literals before a match; none means the match follows a match.
  void RunBeforeMatch(const uint8_t* bytes, uint32_t count) {
    if (count > 0) Literals(bytes, count);
    literals_before_match_ = count;
  }

  void Match(uint32_t length, uint32_t offset) {
    if (length == 2) {
      const uint32_t code = offset - 1;
      *op_++ = static_cast<uint8_t>((code & 3) << 2);
      *op_++ = static_cast<uint8_t>(code >> 2);
    } else if (length <= kShortMaxLength && offset <= kShortMaxOffset) {
      const uint32_t code = offset - 1;
      *op_++ = static_cast<uint8_t>(((length - 1) << 5) | ((code & 7) << 2));
      *op_++ = static_cast<uint8_t>(code >> 3);
    } else if (length == 3 && offset <= kTripleAfterRunMaxOffset && literals_before_match_ >= 4) {
      const uint32_t code = offset - 1 - kShortMaxOffset;
      *op_++ = static_cast<uint8_t>((code & 3) << 2);
      *op_++ = static_cast<uint8_t>(code >> 2);
    } else if (offset <= kMidMaxOffset) {
      const uint32_t code = offset - 1;
      if (length <= kMidMaxLength) {
        *op_++ = static_cast<uint8_t>(kMidOpcode | (length - 2));
      } else {
        *op_++ = kMidOpcode;
        op_ = PutLength(op_, length - kMidMaxLength);
      }
      *op_++ = static_cast<uint8_t>(code << 2);
      *op_++ = static_cast<uint8_t>(code >> 6);
    } else {
      const uint32_t code = offset - kMidMaxOffset;
      const uint8_t high_bit = static_cast<uint8_t>((code & 0x4000) >> 11);
      if (length <= kFarMaxLength) {
        *op_++ = static_cast<uint8_t>(kFarOpcode | high_bit | (length - 2));
      } else {
        *op_++ = static_cast<uint8_t>(kFarOpcode | high_bit);
        op_ = PutLength(op_, length - kFarMaxLength);
      }
      *op_++ = static_cast<uint8_t>(code << 2);
      *op_++ = static_cast<uint8_t>(code >> 6);
    }
  }

  void End() {
    *op_++ = kEndOpcode;
    *op_++ = 0;
    *op_++ = 0;
  }

 private:
  uint8_t* start_;
  uint8_t* op_;
  uint32_t literals_before_match_ = 0;
};

}  // namespace

Lzo1x999Compressor::Lzo1x999Compressor()
    : hash_(kWindow + kBlockSize),
      bucket_(kHashSize),
      sorted_(kWindow + kBlockSize),
      rank_(kBlockSize),
      chain_count_(kHashSize),
      searched_length_(kRingSize),
      pair_head_(1u << 16) {}

uint32_t Lzo1x999Compressor::Hash3(uint32_t position) const {
  uint32_t b0, b1, b2;
  if (position + 2 < size_) {
    b0 = in_[position];
    b1 = in_[position + 1];
    b2 = in_[position + 2];
  } else {
    // The last two positions are hashed as if zeros followed the input.
    b0 = position < size_ ? in_[position] : 0;
    b1 = position + 1 < size_ ? in_[position + 1] : 0;
    b2 = 0;
  }
  return HashTriple(b0, b1, b2);
}

uint32_t Lzo1x999Compressor::Key2(uint32_t position) const {
  if (position + 1 < size_) return Load16(in_ + position);
  return position < size_ ? in_[position] : 0;
}

void Lzo1x999Compressor::Reset(std::span<const uint8_t> data) {
  in_ = data.data();
  size_ = static_cast<uint32_t>(data.size());
  block_start_ = block_end_ = 0;
  std::fill(chain_count_.begin(), chain_count_.end(), 0);
  std::fill(pair_head_.begin(), pair_head_.end(), 0);
}

void Lzo1x999Compressor::PrepareBlock(uint32_t start) {
  block_start_ = start;
  block_end_ = start + std::min(kBlockSize, size_ - start);
  sorted_from_ = start > kWindow ? start - kWindow : 0;
  const uint32_t from = sorted_from_;
  const uint32_t count = block_end_ - from;
  const uint32_t window_part = start - from;
  const uint8_t* const in = in_;
  uint16_t* const hash = hash_.data();
  uint32_t* const bucket = bucket_.data();
  uint32_t* const sorted = sorted_.data();
  uint32_t* const rank = rank_.data();

  const uint32_t plain_end = std::min(block_end_, size_ >= 2 ? size_ - 2 : 0);
  uint32_t position = from;
  for (; position < plain_end; ++position) {
    hash[position - from] = static_cast<uint16_t>(HashTriple(in[position], in[position + 1], in[position + 2]));
  }
  for (; position < block_end_; ++position) hash[position - from] = static_cast<uint16_t>(Hash3(position));

  // Neighbours with the same hash (runs, flat areas) are counted and placed
  // as one group: one update of their bucket instead of a chain of updates
  // each waiting on the one before.
  std::fill(bucket_.begin(), bucket_.end(), 0);
  for (uint32_t i = 0; i < count;) {
    const uint16_t key = hash[i];
    uint32_t next = i + 1;
    while (next < count && hash[next] == key) ++next;
    bucket[key] += next - i;
    i = next;
  }
  uint32_t total = 0;
  for (uint32_t key = 0; key < kHashSize; ++key) {
    const uint32_t size = bucket[key];
    bucket[key] = total;
    total += size;
  }
  // The window before the block is only met as candidates; the block's own
  // positions also note where they landed.
  for (uint32_t i = 0; i < window_part;) {
    const uint16_t key = hash[i];
    uint32_t slot = bucket[key];
    do {
      sorted[slot++] = from + i++;
    } while (i < window_part && hash[i] == key);
    bucket[key] = slot;
  }
  for (uint32_t i = window_part; i < count;) {
    const uint16_t key = hash[i];
    uint32_t slot = bucket[key];
    do {
      rank[i - window_part] = slot;
      sorted[slot++] = from + i++;
    } while (i < count && hash[i] == key);
    bucket[key] = slot;
  }
}

void Lzo1x999Compressor::SkipRange(uint32_t first, uint32_t end) {
  uint32_t position = first;
  while (position < end) {
    if (position >= block_end_) PrepareBlock(position);
    const uint32_t stop = std::min(end, block_end_);
    const uint32_t from = sorted_from_;
    const uint16_t* const hash = hash_.data();
    uint16_t* const chain_count = chain_count_.data();
    // The counts are only read by searches, so the positions entering and
    // those leaving the window are counted apart, each run of equal hashes
    // in one step.
    const auto count_in = [&](uint32_t begin, uint32_t finish, uint16_t step) {
      for (uint32_t i = begin; i < finish;) {
        const uint16_t key = hash[i];
        uint16_t group = step;
        while (++i < finish && hash[i] == key) group = static_cast<uint16_t>(group + step);
        chain_count[key] = static_cast<uint16_t>(chain_count[key] + group);
      }
    };
    count_in(position - from, stop - from, 1);
    const uint32_t leaving = std::max(position, kWindow);
    if (leaving < stop) count_in(leaving - kWindow - from, stop - kWindow - from, 0xFFFF);

    uint16_t* const searched_length = searched_length_.data();
    uint32_t* const pair_head = pair_head_.data();
    const uint32_t plain_stop = std::min(stop, size_ - 1);  // two bytes left
    for (; position < plain_stop; ++position) {
      searched_length[position & kRingMask] = kNeverSearched;
      pair_head[Load16(in_ + position)] = position + kWindow + 1;
    }
    for (; position < stop; ++position) {
      searched_length[position & kRingMask] = kNeverSearched;
      pair_head[Key2(position)] = position + kWindow + 1;
    }
  }
}

// Taken into the main loop at each of its calls: a search runs for nearly
// every position, and a call's saving and reloading cost as much as some
// walks.
__attribute__((always_inline)) inline void Lzo1x999Compressor::Search(uint32_t position, uint32_t chain_limit) {
  if (position >= block_end_) PrepareBlock(position);
  const uint8_t* const in = in_;
  const uint32_t from = sorted_from_;
  const uint16_t* const hash = hash_.data();
  uint16_t* const chain_count = chain_count_.data();
  uint32_t* const pair_head = pair_head_.data();
  // Searches mostly follow each other position by position: what a search
  // a few positions on will look up first is fetched ahead, off the
  // critical path.
  const uint32_t soon = position + kPrefetchDistance;
  if (soon + 1 < block_end_) {
    __builtin_prefetch(&chain_count[hash[soon - from]]);
    __builtin_prefetch(&pair_head[Load16(in + soon)]);
    const uint32_t rank = rank_[soon - block_start_];
    __builtin_prefetch(sorted_.data() + (rank >= 4 ? rank - 4 : 0));  // its newest candidates
  }
  const uint32_t look = std::min(kLongestMatch, size_ - position);
  const uint32_t key = hash[position - from];
  const uint32_t candidates = std::min<uint32_t>(chain_count[key], chain_limit);
  ++chain_count[key];
  // The position that leaves the window as this one enters.
  if (position >= kWindow) --chain_count[hash[position - kWindow - from]];
  // The newest position with the same two bytes, if still in the window.
  uint32_t& pair_slot = pair_head[Key2(position)];
  const uint32_t pair_mark = pair_slot;
  pair_slot = position + kWindow + 1;

  SearchResult& found = last_;
  found.position = position;
  found.length = 1;
  found.offset = 0;
  found.first_at_length = 0;
  if (look <= 1) {
    searched_length_[position & kRingMask] = kNeverSearched;
    return;
  }
  if (pair_mark > position) {
    const uint32_t pair = pair_mark - kWindow - 1;
    uint64_t first_at_length = 1u << 2;
    found.first_position[2] = pair;
    uint32_t best = 2;
    uint32_t best_position = pair;
    if (look >= 3) {
      // The walk compares bytes 0, 1 and the two around the current best
      // end before anything else; byte 2 follows from the hash.
      const uint8_t* here = in + position;
      const uint16_t head = Load16(here);
      uint16_t tail = Load16(here + best - 1);
      const uint16_t* const searched_length = searched_length_.data();
      const uint32_t* chain = sorted_.data() + rank_[position - block_start_];
      const uint32_t* const chain_end = chain - candidates;
      while (chain != chain_end) {
        const uint32_t node = *--chain;
        const uint8_t* there = in + node;
        if (Load16(there + best - 1) != tail || Load16(there) != head) continue;
        const uint32_t length = 3 + CommonLength(here + 3, there + 3, look - 3);
        if (length < kShortenableLengths && (first_at_length >> length & 1) == 0) {
          first_at_length |= uint64_t{1} << length;
          found.first_position[length] = node;
        }
        if (length > best) {
          best = length;
          best_position = node;
          // A longer match than the candidate itself found when it was
          // searched: what lies behind it was already beaten there.
          if (length == look || length > searched_length[node & kRingMask]) break;
          tail = Load16(here + best - 1);
        }
      }
    }
    found.first_at_length = first_at_length;
    found.length = best;
    found.offset = position - best_position;
  }
  searched_length_[position & kRingMask] = static_cast<uint16_t>(found.length);
}

uint32_t Lzo1x999Compressor::OffsetOfFirstAt(uint32_t length) const {
  if ((last_.first_at_length >> length & 1) == 0) return 0;
  return last_.position - last_.first_position[length];
}

void Lzo1x999Compressor::ShortenForCheaperCode(uint32_t& length, uint32_t& offset) const {
  if (length <= 3 || offset <= kShortMaxOffset) return;
  if (length <= kShortMaxLength + 1) {
    const uint32_t shorter = OffsetOfFirstAt(length - 1);
    if (shorter != 0 && shorter <= kShortMaxOffset) {
      --length;
      offset = shorter;
      return;
    }
  }
  if (offset <= kMidMaxOffset) return;
  if (length == kFarMaxLength + 1) {
    const uint32_t shorter = OffsetOfFirstAt(length - 2);
    if (shorter != 0 && shorter <= kShortMaxOffset) {
      length -= 2;
      offset = shorter;
      return;
    }
  }
  if (length >= kFarMaxLength + 1 && length <= kMidMaxLength + 1) {
    const uint32_t shorter = OffsetOfFirstAt(length - 1);
    if (shorter != 0 && shorter <= kMidMaxOffset) {
      --length;
      offset = shorter;
    }
  }
}

int Lzo1x999Compressor::Compress(std::span<const uint8_t> data, std::vector<uint8_t>& packed,
                                 size_t& packed_size) {
  packed_size = 0;
  if (data.size() > kLargestInput) return -1;
  if (packed.size() < WorstCase(data.size())) packed.resize(WorstCase(data.size()));
  Reset(data);
  StreamWriter out(packed.data());

  uint32_t position = 0;
  uint32_t literals = 0;
  uint32_t literals_start = 0;
  // The look-ahead of the main loop: one byte more than a search's.
  const auto look_at = [&](uint32_t at) { return std::min(kLongestMatch + 1, size_ - at); };
  if (size_ > 0) Search(0, kChainLimit);
  while (position < size_) {
    uint32_t length = last_.length;
    uint32_t offset = last_.offset;
    if (literals == 0) literals_start = position;

    // Matches the stream cannot or should not code here become literals:
    // the first instruction is never a match, never a 2-byte one either,
    // and a far 3-byte match costs more than its literals after a long run.
    bool literal = length < 2 ||
                   (length == 2 && (offset > kPairMaxOffset || literals == 0 || literals >= 4 || out.Empty())) ||
                   (out.Empty() && literals == 0);
    if (!literal && length == 3 && offset > kTripleAfterRunMaxOffset && literals >= 4) literal = true;
    if (literal) {
      ++literals;
      ++position;
      if (position < size_) Search(position, kChainLimit);
      continue;
    }

    ShortenForCheaperCode(length, offset);

    // Lazy matching: would a match one or two positions on pay more?
    uint32_t ahead = 0;
    uint32_t max_ahead = 0;
    uint32_t cost_now = 0;
    if (length < kLazyLengthLimit) {
      cost_now = CodedLength(length, offset, literals);
      max_ahead = std::min(kLazySteps, cost_now - 1);
    }
    bool moved_on = false;
    while (ahead < max_ahead && look_at(position + ahead) > length) {
      Search(position + ahead + 1, length >= kGoodLength ? kReducedChainLimit : kChainLimit);
      ++ahead;
      if (last_.length < length) continue;
      if (last_.length == length && last_.offset >= offset) continue;
      ShortenForCheaperCode(last_.length, last_.offset);
      const uint32_t cost_later = CodedLength(last_.length, last_.offset, literals + ahead);
      if (cost_later == 0) continue;
      // The current match cut to the positions skipped, if it can be coded.
      const uint32_t cost_of_shortened = out.Empty() ? 0 : CodedLength(ahead, offset, literals);
      const uint64_t gain = RequiredGain(ahead, literals, literals + ahead, cost_now, cost_later, cost_of_shortened);
      if (last_.length >= length + gain) {
        if (cost_of_shortened != 0) {
          out.RunBeforeMatch(in_ + literals_start, literals);
          literals = 0;
          out.Match(ahead, offset);
        } else {
          literals += ahead;
        }
        position += ahead;
        moved_on = true;
        break;
      }
    }
    if (moved_on) continue;

    out.RunBeforeMatch(in_ + literals_start, literals);
    literals = 0;
    out.Match(length, offset);
    SkipRange(position + ahead + 1, position + length);
    position += length;
    if (position < size_) Search(position, kChainLimit);
  }
  if (literals > 0) out.Literals(in_ + literals_start, literals);
  out.End();
  packed_size = out.Size();
  return 0;
}

}  // namespace trh2avd
