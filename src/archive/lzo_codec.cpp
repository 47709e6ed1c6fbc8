#include "archive/lzo_codec.h"

#include <cstring>

namespace trh2avd {
namespace {

// The stream is a sequence of instructions, each a literal run or a match.
// How an opcode below 16 reads depends on what came before it:
//   after a match with no trailing literals: a literal run of 3+ bytes;
//   after a literal run of 4+ bytes:          a 3-byte match 2049..3072 back;
//   after a match with 1..3 trailing literals: a 2-byte match 1..1024 back.
// Opcodes of 16 and above are always matches; the two bits below a match's
// offset field give the number of literals (0..3) that follow it.
enum class After { kMatch, kLongLiterals, kShortLiterals };

class Decoder {
 public:
  // With `prefix_only`, decoding stops as soon as `out` is full: the rest of
  // the stream is neither needed nor checked.
  Decoder(std::span<const uint8_t> packed, std::span<uint8_t> out, bool prefix_only = false)
      : in_(packed), out_(out), prefix_only_(prefix_only) {}

  Lzo1xDecodeResult Run() {
    Lzo1xDecodeResult result;
    result.ok = Decode();
    result.restored = written_;
    result.error = error_;
    return result;
  }

 private:
  bool Fail(const char* why) {
    if (error_ == nullptr) error_ = why;
    return false;
  }

  bool Full() const { return prefix_only_ && written_ == out_.size(); }

  // How much of `count` output bytes to produce: all of them, or in prefix
  // mode what still fits. False when a whole stream would overrun `out`.
  bool Fits(size_t& count, const char* why) {
    if (count <= out_.size() - written_) return true;
    if (!prefix_only_) return Fail(why);
    count = out_.size() - written_;
    return true;
  }

  bool Byte(uint8_t& value) {
    if (pos_ >= in_.size()) return Fail("input ends inside an instruction");
    value = in_[pos_++];
    return true;
  }

  // A length field of the opcode; 0 means it continues in the following
  // bytes: 255 for each zero byte, then base + the first non-zero.
  bool Length(size_t field, size_t base, size_t& length) {
    if (field != 0) {
      length = field;
      return true;
    }
    size_t extra = 0;
    uint8_t value = 0;
    for (;;) {
      if (!Byte(value)) return false;
      if (value != 0) break;
      extra += 255;
    }
    length = extra + base + value;
    return true;
  }

  bool Literals(size_t count) {
    if (count > in_.size() - pos_) return Fail("literals run past the end of the input");
    const size_t taken = count;
    if (!Fits(count, "literals run past the end of the output")) return false;
    if (count > 0) std::memcpy(out_.data() + written_, in_.data() + pos_, count);
    pos_ += taken;
    written_ += count;
    return true;
  }

  bool Copy(size_t distance, size_t length) {
    if (distance == 0 || distance > written_) return Fail("match reaches before the start of the output");
    if (!Fits(length, "match runs past the end of the output")) return false;
    uint8_t* to = out_.data() + written_;
    const uint8_t* from = to - distance;
    if (distance >= length) {
      std::memcpy(to, from, length);
    } else {
      // Byte by byte: the match overlaps the bytes it produces.
      for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
    written_ += length;
    return true;
  }

  // Reads the two offset bytes of a long match: offset field and trailing count.
  bool OffsetPair(size_t& offset, size_t& trailing) {
    uint8_t low = 0, high = 0;
    if (!Byte(low) || !Byte(high)) return false;
    offset = (size_t{low} >> 2) | (size_t{high} << 6);
    trailing = low & 3;
    return true;
  }

  bool Decode() {
    After after = After::kMatch;
    uint8_t op = 0;
    if (Full()) return true;
    if (!Byte(op)) return false;
    if (op > 17) {
      // A first opcode above 17 is a literal run of op - 17 bytes.
      const size_t count = op - 17u;
      if (!Literals(count)) return false;
      after = count < 4 ? After::kShortLiterals : After::kLongLiterals;
      if (Full()) return true;
      if (!Byte(op)) return false;
    }
    for (;;) {
      size_t trailing = 0;
      if (op >= 64) {
        uint8_t high = 0;
        if (!Byte(high)) return false;
        const size_t distance = ((op >> 2) & 7u) + (size_t{high} << 3) + 1;
        if (!Copy(distance, (op >> 5) + 1u)) return false;
        trailing = op & 3u;
      } else if (op >= 32) {
        size_t length = 0, offset = 0;
        if (!Length(op & 31u, 31, length) || !OffsetPair(offset, trailing)) return false;
        if (!Copy(offset + 1, length + 2)) return false;
      } else if (op >= 16) {
        size_t length = 0, offset = 0;
        if (!Length(op & 7u, 7, length) || !OffsetPair(offset, trailing)) return false;
        const size_t distance = (size_t{op & 8u} << 11) + offset;
        if (distance == 0) {
          if (pos_ != in_.size()) return Fail("input goes on after the end marker");
          return true;
        }
        if (!Copy(distance + 0x4000, length + 2)) return false;
      } else if (after == After::kMatch) {
        size_t length = 0;
        if (!Length(op, 15, length) || !Literals(length + 3)) return false;
        after = After::kLongLiterals;
        if (Full()) return true;
        if (!Byte(op)) return false;
        continue;
      } else {
        uint8_t high = 0;
        if (!Byte(high)) return false;
        const size_t near = (op >> 2) + (size_t{high} << 2) + 1;
        if (after == After::kLongLiterals) {
          if (!Copy(near + 0x800, 3)) return false;
        } else if (!Copy(near, 2)) {
          return false;
        }
        trailing = op & 3u;
      }
      if (!Literals(trailing)) return false;
      after = trailing == 0 ? After::kMatch : After::kShortLiterals;
      if (Full()) return true;
      if (!Byte(op)) return Fail("input ends without an end marker");
    }
  }

  std::span<const uint8_t> in_;
  std::span<uint8_t> out_;
  bool prefix_only_;
  size_t pos_ = 0;
  size_t written_ = 0;
  const char* error_ = nullptr;
};

}  // namespace

Lzo1xDecodeResult DecodeLzo1x(std::span<const uint8_t> packed, std::span<uint8_t> out) {
  return Decoder(packed, out).Run();
}

bool Lzo1xDecompress(std::span<const uint8_t> packed, size_t unpacked_size,
                     std::vector<uint8_t>& data) {
  if (unpacked_size > Lzo1xUnpackedBound(packed.size())) return false;
  // Growing would copy the previous entry into the new buffer, holding both.
  if (unpacked_size > data.capacity()) std::vector<uint8_t>().swap(data);
  data.resize(unpacked_size);
  const Lzo1xDecodeResult result = DecodeLzo1x(packed, data);
  return result.ok && result.restored == unpacked_size;
}

bool Lzo1xRestorePrefix(std::span<const uint8_t> packed, size_t wanted, std::vector<uint8_t>& data) {
  data.resize(wanted);
  const Lzo1xDecodeResult result = Decoder(packed, data, true).Run();
  data.resize(result.restored);
  return result.ok;
}

}  // namespace trh2avd
