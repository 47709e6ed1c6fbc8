#pragma once
// The archive file: a 64-byte header, a directory of 32-byte records sorted
// by name, then one LZO1X stream per entry in the order of addition.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace trh2avd {

inline constexpr size_t kArchiveHeaderSize = 64;
inline constexpr size_t kArchiveDirEntrySize = 32;
inline constexpr size_t kArchiveNameField = 16;  // 15 characters and a terminator
inline constexpr size_t kEntryCountOffset = 12;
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
