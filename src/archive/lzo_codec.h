#pragma once
// LZO1X streams: our level-8 "999" compressor the player's archives are
// made with (archive/lzo1x_999_compressor.h), and the decoder that reads
// them back, written from the stream format. Every read and write of the
// decoder is bounds-checked; damaged input gives a failure.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/lzo1x_999_compressor.h"

namespace trh2avd {

// The most an LZO1X stream of `packed_size` bytes can restore. Literals
// cost one input byte each. A match costs at least two input bytes and
// copies at most 255 bytes per byte it occupies: the longest form is an
// opcode, n zero bytes worth 255 each, a final count byte (at most 255)
// and two offset bytes, n + 4 bytes for at most 255 * n + 288 output bytes,
// which is below 255 * (n + 4). So no stream restores more than 255 times
// its own length, and a claimed size above that proves the entry damaged.
inline constexpr uint64_t kLzo1xMaxExpansion = 255;
inline uint64_t Lzo1xUnpackedBound(uint64_t packed_size) { return kLzo1xMaxExpansion * packed_size; }

struct Lzo1xDecodeResult {
  bool ok = false;
  size_t restored = 0;          // bytes written to the output, up to the failure when one
  const char* error = nullptr;  // why decoding failed
};

// Decodes one whole stream, which must end in its end marker exactly at the
// end of `packed`, into `out`, never writing past its end.
Lzo1xDecodeResult DecodeLzo1x(std::span<const uint8_t> packed, std::span<uint8_t> out);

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
