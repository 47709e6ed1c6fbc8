#pragma once
// The archive file: a 64-byte header, a directory of 32-byte records sorted
// by name, then one LZO1X stream per entry in the order of addition.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace trh2avd {

// The header: the ProductId "PLUMEX" at 0, four fixed u16 LE words the
// player expects, EntryCount (u16 LE) at 12, and the GameTitle (CP932) at 32.
inline constexpr size_t kArchiveHeaderSize = 64;
inline constexpr size_t kProductIdOffset = 0;
inline constexpr std::string_view kProductId{"PLUMEX\0", 7};
struct FixedHeaderWord {
  size_t offset;
  uint16_t value;
};
inline constexpr std::array<FixedHeaderWord, 4> kFixedHeaderWords = {{{8, 1613}, {10, 2}, {14, 16}, {16, 8}}};
inline constexpr size_t kEntryCountOffset = 12;
inline constexpr size_t kGameTitleOffset = 32;

// A directory record: the name, then u32 LE fields.
inline constexpr size_t kArchiveDirEntrySize = 32;
inline constexpr size_t kArchiveNameField = 16;  // 15 characters and a terminator
inline constexpr size_t kDataOffsetField = 16;   // from the start of the file
inline constexpr size_t kPackedSizeField = 20;
inline constexpr size_t kUnpackedSizeField = 24;
inline constexpr size_t kTypeField = 28;
inline constexpr uint32_t kEntryType = 2;
// EntryCount is a u16 field.
inline constexpr size_t kMaxArchiveEntries = 65535;

using ArchiveHeader = std::array<uint8_t, kArchiveHeaderSize>;

struct ArchiveDirEntry {
  std::array<uint8_t, kArchiveNameField> Name{};
  uint32_t DataOffset = 0;
  uint32_t PackedSize = 0;
  uint32_t UnpackedSize = 0;
  uint32_t Type = kEntryType;
};

// The header the player expects for this game, EntryCount still 0.
ArchiveHeader MakeArchiveHeader();

// Name field of a record: at most 15 bytes of the name, upper-cased, padded.
std::array<uint8_t, kArchiveNameField> MakeEntryName(std::string_view name);

// Byte order of directory names: unsigned bytes up to the terminator.
bool NameLess(const ArchiveDirEntry& a, const ArchiveDirEntry& b);

void WriteDirEntry(const ArchiveDirEntry& entry, std::span<uint8_t> out);
ArchiveDirEntry ReadDirEntry(std::span<const uint8_t> in);

}  // namespace trh2avd
