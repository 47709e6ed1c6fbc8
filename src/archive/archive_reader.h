#pragma once
// Reads an archive back: header, directory and each entry restored. The
// converter itself never reads its archive; this serves checks and tools.
//
// Nothing here trusts a size in the file: every record, offset and size is
// checked against the file's length, and an entry is restored only when its
// packed bytes can produce its claimed size, so a damaged or hostile archive
// never makes the reader allocate more than its own bytes can justify.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_format.h"

namespace trh2avd {

// Header and directory of an archive, as far as the file holds them.
struct ArchiveIndex {
  ArchiveHeader header{};
  size_t declared_count = 0;                // the header's EntryCount
  std::vector<ArchiveDirEntry> directory;  // the records lying wholly in the file
  std::vector<std::string> names;          // up to the terminator, or all 16 bytes

  static uint64_t RecordOffset(size_t index) { return kArchiveHeaderSize + uint64_t{index} * kArchiveDirEntrySize; }
  // Where the data begins when the directory is as long as declared.
  uint64_t DataStart() const { return RecordOffset(declared_count); }
};

// Reads the header and the directory records. False, with the reason in
// `error`, when the file is shorter than the header or than the directory it
// declares; the records that do lie in the file are read all the same.
bool ReadArchiveIndex(std::span<const uint8_t> file, ArchiveIndex& index, std::string& error);

// An offset as messages show it: "0x1A0".
std::string HexText(uint64_t value);

// A name as messages show it: bytes outside printable ASCII, '\\' and '"'
// written as \xNN.
std::string EscapedEntryName(std::string_view name);

// The entry as messages name it: `entry 3 "SEEN001.TXT" (record at 0x80)`,
// with bytes outside printable ASCII written as \xNN.
std::string EntryLabel(const ArchiveIndex& index, size_t entry);

// Empty when entry `entry`'s data lies in a file of `file_size` bytes and its
// claimed unpacked size is one its packed bytes can produce; else the fault,
// naming the entry and the offsets.
std::string CheckEntryExtent(const ArchiveIndex& index, size_t entry, uint64_t file_size);

// Restores one entry into `data` (its capacity is reused). The extent is
// checked first, so nothing is allocated for an entry that cannot be right.
bool RestoreEntry(std::span<const uint8_t> file, const ArchiveIndex& index, size_t entry,
                  std::vector<uint8_t>& data, std::string& error);

struct ArchiveContents {
  ArchiveHeader header{};
  std::vector<ArchiveDirEntry> directory;
  std::vector<std::string> names;                 // directory order
  std::vector<std::vector<uint8_t>> data;         // restored, directory order
};

// Parses the bytes of a whole archive, checking every offset and size
// against the file and decompressing every entry. Entries that together
// claim more than the file can restore (records sharing packed bytes) are
// refused. On failure returns false and says why in `error`.
bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error);

}  // namespace trh2avd
