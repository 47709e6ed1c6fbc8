/*
 * Builds and parses the archive's fixed byte layouts: the 64-byte header with its constant words
 * and game title, the 16-byte upper-cased name field, and the 32-byte directory record with
 * little-endian u32 fields. NameLess gives the order the directory is sorted in, and ReadDirEntry
 * reads back every field WriteDirEntry puts in a record.
 */
#include "archive/archive_format.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/cp932_text.h"
#include "common/text.h"

namespace trh2avd {

ArchiveHeader MakeArchiveHeader() {
  ArchiveHeader header{};
  // The product ID is copied with its trailing NUL (7 bytes); EntryCount at 12 stays zero until
  // the writer fills it.
  std::memcpy(header.data() + kProductIdOffset, kProductId.data(), kProductId.size());
  for (const FixedHeaderWord& word : kFixedHeaderWords) PutU16LE(header, word.offset, word.value);
  std::memcpy(header.data() + kGameTitleOffset, kGameTitle.data(), kGameTitle.size());
  return header;
}

std::array<uint8_t, kArchiveNameField> MakeEntryName(std::string_view name) {
  std::array<uint8_t, kArchiveNameField> field{};
  const size_t terminator = name.find('\0');
  // The length stops at the first NUL, the view's end or 15 bytes, whichever comes first (npos
  // never wins), so field[15] stays 0; e.g. "seen001.txt" gives "SEEN001.TXT" and five zero bytes.
  const size_t length = std::min({name.size(), terminator, kArchiveNameField - 1});
  for (size_t i = 0; i < length; ++i) field[i] = static_cast<uint8_t>(AsciiUpper(name[i]));
  return field;
}

bool NameLess(const ArchiveDirEntry& a, const ArchiveDirEntry& b) {
  // Both fields are terminated and zero-padded, so a whole-field compare of
  // unsigned bytes is the terminated-string order.
  return std::memcmp(a.Name.data(), b.Name.data(), kArchiveNameField) < 0;
}

// out must hold at least kArchiveDirEntrySize bytes; all 16 name bytes, padding included, are
// copied.
void WriteDirEntry(const ArchiveDirEntry& entry, std::span<uint8_t> out) {
  std::copy(entry.Name.begin(), entry.Name.end(), out.begin());
  PutU32LE(out, kDataOffsetField, entry.DataOffset);
  PutU32LE(out, kPackedSizeField, entry.PackedSize);
  PutU32LE(out, kUnpackedSizeField, entry.UnpackedSize);
  PutU32LE(out, kTypeField, entry.Type);
}

// in must hold a whole record; the name is taken as it is, so an unterminated field is kept and
// left to callers to refuse.
ArchiveDirEntry ReadDirEntry(std::span<const uint8_t> in) {
  ArchiveDirEntry entry;
  std::copy(in.begin(), in.begin() + kArchiveNameField, entry.Name.begin());
  entry.DataOffset = GetU32LE(in, kDataOffsetField);
  entry.PackedSize = GetU32LE(in, kPackedSizeField);
  entry.UnpackedSize = GetU32LE(in, kUnpackedSizeField);
  entry.Type = GetU32LE(in, kTypeField);
  return entry;
}

}  // namespace trh2avd
