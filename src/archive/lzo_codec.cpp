#include "archive/lzo_codec.h"

#include <lzo1x.h>
#include <lzoconf.h>

#include <algorithm>

namespace trh2avd {
namespace {

// Walks an LZO1X stream instruction by instruction and stops as soon as
// `wanted` bytes are out. The stream is a sequence of literal runs and
// matches (copies from `distance` bytes back); what an instruction byte
// below 16 means depends on what came before it (`state_`: 0 after a match
// without trailing literals, 1 to 3 after that many trailing literals, 4
// after a literal run of its own).
class PrefixDecoder {
 public:
  PrefixDecoder(std::span<const uint8_t> packed, size_t wanted, std::vector<uint8_t>& out)
      : in_(packed), wanted_(wanted), out_(out) {}

  bool Run() {
    out_.clear();
    uint32_t t = 0;
    if (in_.empty()) return false;
    if (in_[0] > 17) {  // a first literal run may be coded in its first byte
      ++at_;
      const size_t count = in_[0] - 17u;
      if (!Literals(count)) return false;
      state_ = count < 4 ? static_cast<int>(count) : 4;
    }
    while (!Full()) {
      if (!Byte(t)) return false;
      bool ended = false;
      if (!Instruction(t, ended)) return false;
      if (ended) return true;
    }
    return true;
  }

 private:
  bool Full() const { return out_.size() >= wanted_; }

  bool Byte(uint32_t& value) {
    if (at_ >= in_.size()) return false;
    value = in_[at_++];
    return true;
  }
  bool Word(uint32_t& value) {
    if (in_.size() - at_ < 2) return false;
    value = in_[at_] | (uint32_t{in_[at_ + 1]} << 8);
    at_ += 2;
    return true;
  }
  // A long count: every zero byte adds 255, the first other byte ends it.
  bool LongCount(size_t base, size_t& count) {
    uint32_t b = 0;
    count = base;
    for (;;) {
      if (!Byte(b)) return false;
      if (b != 0) break;
      count += 255;
    }
    count += b;
    return true;
  }
  bool Literals(size_t count) {
    if (in_.size() - at_ < count) return false;
    const size_t taken = std::min(count, wanted_ - std::min(wanted_, out_.size()));
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(at_),
                in_.begin() + static_cast<std::ptrdiff_t>(at_ + taken));
    at_ += count;
    return true;
  }
  bool Copy(size_t distance, size_t count) {
    if (distance == 0 || distance > out_.size()) return false;
    for (size_t i = 0; i < count && !Full(); ++i) out_.push_back(out_[out_.size() - distance]);
    return true;
  }
  // A match's last two bits: 0 to 3 literals follow it.
  bool Trailing(uint32_t bits) {
    state_ = static_cast<int>(bits & 3);
    return Literals(bits & 3);
  }

  bool Instruction(uint32_t t, bool& ended) {
    uint32_t next = 0;
    size_t count = 0;
    if (t >= 64) {  // 3 to 8 bytes from up to 2 KiB back
      if (!Byte(next)) return false;
      return Copy(((t >> 2) & 7) + (next << 3) + 1, (t >> 5) + 1) && Trailing(t);
    }
    if (t >= 32) {  // any length from up to 16 KiB back
      count = t & 31;
      if (count == 0 && !LongCount(31, count)) return false;
      if (!Word(next)) return false;
      return Copy((next >> 2) + 1, count + 2) && Trailing(next);
    }
    if (t >= 16) {  // any length from 16 to 48 KiB back; distance 16 KiB ends the stream
      count = t & 7;
      if (count == 0 && !LongCount(7, count)) return false;
      if (!Word(next)) return false;
      const size_t distance = ((t & 8) << 11) + (next >> 2);
      if (distance == 0) {
        ended = true;
        return true;
      }
      return Copy(distance + 0x4000, count + 2) && Trailing(next);
    }
    if (state_ == 0) {  // a literal run
      count = t;
      if (count == 0 && !LongCount(15, count)) return false;
      state_ = 4;
      return Literals(count + 3);
    }
    if (!Byte(next)) return false;
    if (state_ == 4) return Copy((t >> 2) + (next << 2) + 2049, 3) && Trailing(t);
    return Copy((t >> 2) + (next << 2) + 1, 2) && Trailing(t);
  }

  std::span<const uint8_t> in_;
  size_t at_ = 0;
  size_t wanted_;
  std::vector<uint8_t>& out_;
  int state_ = 0;
};

}  // namespace

bool Lzo1x999Compressor::Init() {
  if (lzo_init() != LZO_E_OK) return false;
  work_memory_.resize(LZO1X_999_MEM_COMPRESS);
  return true;
}

int Lzo1x999Compressor::Compress(std::span<const uint8_t> data, std::vector<uint8_t>& packed,
                                 size_t& packed_size) {
  if (packed.size() < WorstCase(data.size())) packed.resize(WorstCase(data.size()));
  lzo_uint out_length = 0;
  const int result = lzo1x_999_compress(data.data(), data.size(), packed.data(), &out_length,
                                        work_memory_.data());
  packed_size = out_length;
  return result;
}

bool Lzo1xDecompress(std::span<const uint8_t> packed, size_t unpacked_size,
                     std::vector<uint8_t>& data) {
  if (unpacked_size > Lzo1xUnpackedBound(packed.size())) return false;
  // Growing would copy the previous entry into the new buffer, holding both.
  if (unpacked_size > data.capacity()) std::vector<uint8_t>().swap(data);
  data.resize(unpacked_size);
  lzo_uint out_length = unpacked_size;
  const int result = lzo1x_decompress_safe(packed.data(), packed.size(), data.data(), &out_length,
                                           nullptr);
  return result == LZO_E_OK && out_length == unpacked_size;
}

bool Lzo1xRestorePrefix(std::span<const uint8_t> packed, size_t wanted, std::vector<uint8_t>& data) {
  return PrefixDecoder(packed, wanted, data).Run();
}

}  // namespace trh2avd
