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
  uint64_t file_size = 0;
  // The unpacked sizes of the records up to and including each one. Records
  // may name the same packed bytes over and over; all of them together can
  // restore no more than the whole file can (ArchiveRestorableBound), so
  // the records past that bound are refused, whatever reads them.
  std::vector<uint64_t> claimed_through;

  static uint64_t RecordOffset(size_t index) { return kArchiveHeaderSize + uint64_t{index} * kArchiveDirEntrySize; }
  // Where the data begins when the directory is as long as declared.
  uint64_t DataStart() const { return RecordOffset(declared_count); }
};

// The most all entries of a file of `file_size` bytes can restore together:
// every packed byte restores at most kLzo1xMaxExpansion bytes.
uint64_t ArchiveRestorableBound(uint64_t file_size);

// Reads the header and the directory records. False, with the reason in
// `error`, when the file is shorter than the header or than the directory it
// declares; the records that do lie in the file are read all the same.
bool ReadArchiveIndex(std::span<const uint8_t> file, ArchiveIndex& index, std::string& error);

// An offset as messages show it: "0x1A0".
std::string HexText(uint64_t value);

// A name as messages show it, in UTF-8: its CP932 characters decoded, and
// only bytes that decode to nothing (and '\\', '"', control bytes) written
// as \xNN.
std::string EscapedEntryName(std::string_view name);

// The entry as messages name it: `entry 3 "SEEN001.TXT" (record at 0x80)`,
// its name as EscapedEntryName shows it.
std::string EntryLabel(const ArchiveIndex& index, size_t entry);

// Empty when entry `entry`'s data lies in the file, its claimed unpacked
// size is one its packed bytes can produce, and with the records before it
// the claim stays within what the whole file can restore; else the fault,
// naming the entry and the offsets.
std::string CheckEntryExtent(const ArchiveIndex& index, size_t entry);

// Restores one entry into `data` (its capacity is reused, never two
// entries' worth at once). The extent is checked first, so nothing is
// allocated for an entry that cannot be right; memory running out is a
// fault of the entry ("cannot hold N bytes"), not of the reader.
bool RestoreEntry(std::span<const uint8_t> file, const ArchiveIndex& index, size_t entry,
                  std::vector<uint8_t>& data, std::string& error);

struct ArchiveContents {
  ArchiveHeader header{};
  std::vector<ArchiveDirEntry> directory;
  std::vector<std::string> names;                 // directory order
  std::vector<std::vector<uint8_t>> data;         // restored, directory order
};

// Parses the bytes of a whole archive, checking every offset and size
// against the file and decompressing every entry. On the first entry that
// cannot be restored (CheckEntryExtent, RestoreEntry) or whose name is not
// terminated, returns false and says why in `error`.
bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error);

}  // namespace trh2avd
