#pragma once
// Archives made by hand the way a hostile file would be: streams that
// restore close to the format's 255 bytes per packed byte, and records
// that point wherever they like.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trh2avd::test {

// An LZO1X stream that restores `literals` (1 to 238 bytes), then copies of
// their last byte up to `unpacked_size` bytes in all (0, or at least 3
// more), in one long match: about one packed byte for every 255 restored.
std::vector<uint8_t> LongRunStream(std::span<const uint8_t> literals, uint64_t unpacked_size);

struct CraftedRecord {
  std::string name;
  uint32_t data_at = 0;  // from the start of the data, after the directory
  uint32_t packed_size = 0;
  uint32_t unpacked_size = 0;
};

// The converter's header with EntryCount, the records in the order given,
// then `data`.
std::vector<uint8_t> CraftedArchive(const std::vector<CraftedRecord>& records, std::span<const uint8_t> data);

// `count` records "S00000.DAT", "S00001.DAT", ... all naming one stream
// that restores `each` bytes: each passes on its own, together they claim
// far more than the file can restore.
std::vector<uint8_t> SharedStreamArchive(size_t count, uint32_t each);

// A picture entry "HUGE.PDT" of full_width x full_height (no opacity plane)
// whose stream restores all of it, between the pictures "A.PDT" (4x2) and
// the data "Z.DAT" that any command should still read.
std::vector<uint8_t> HugePictureArchive(uint32_t full_width, uint32_t full_height);

}  // namespace trh2avd::test
