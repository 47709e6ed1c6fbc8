#include "archive/archive_format.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/cp932_text.h"
#include "common/text.h"

namespace trh2avd {

ArchiveHeader MakeArchiveHeader() {
  ArchiveHeader header{};
  std::memcpy(header.data(), "PLUMEX", 7);
  PutU16LE(header, 8, 1613);
  PutU16LE(header, 10, 2);
  PutU16LE(header, 14, 16);
  PutU16LE(header, 16, 8);
  std::memcpy(header.data() + 32, kGameTitle.data(), kGameTitle.size());
  return header;
}

std::array<uint8_t, kArchiveNameField> MakeEntryName(std::string_view name) {
  std::array<uint8_t, kArchiveNameField> field{};
  const size_t terminator = name.find('\0');
  const size_t length = std::min({name.size(), terminator, kArchiveNameField - 1});
  for (size_t i = 0; i < length; ++i) field[i] = static_cast<uint8_t>(AsciiUpper(name[i]));
  return field;
}

bool NameLess(const ArchiveDirEntry& a, const ArchiveDirEntry& b) {
  // Both fields are terminated and zero-padded, so a whole-field compare of
  // unsigned bytes is the terminated-string order.
  return std::memcmp(a.Name.data(), b.Name.data(), kArchiveNameField) < 0;
}

void WriteDirEntry(const ArchiveDirEntry& entry, std::span<uint8_t> out) {
  std::copy(entry.Name.begin(), entry.Name.end(), out.begin());
  PutU32LE(out, 16, entry.DataOffset);
  PutU32LE(out, 20, entry.PackedSize);
  PutU32LE(out, 24, entry.UnpackedSize);
  PutU32LE(out, 28, entry.Type);
}

ArchiveDirEntry ReadDirEntry(std::span<const uint8_t> in) {
  ArchiveDirEntry entry;
  std::copy(in.begin(), in.begin() + kArchiveNameField, entry.Name.begin());
  entry.DataOffset = GetU32LE(in, 16);
  entry.PackedSize = GetU32LE(in, 20);
  entry.UnpackedSize = GetU32LE(in, 24);
  entry.Type = GetU32LE(in, 28);
  return entry;
}

}  // namespace trh2avd
