#include "archive/archive_reader.h"

#include <algorithm>
#include <cstdio>

#include "archive/lzo_codec.h"
#include "common/bytes.h"

namespace trh2avd {

std::string HexText(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string EscapedEntryName(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      shown += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

bool ReadArchiveIndex(std::span<const uint8_t> file, ArchiveIndex& index, std::string& error) {
  index = {};
  if (file.size() < kArchiveHeaderSize) {
    error = "the file (" + std::to_string(file.size()) + " bytes) is shorter than the " +
            std::to_string(kArchiveHeaderSize) + "-byte header";
    return false;
  }
  std::copy(file.begin(), file.begin() + kArchiveHeaderSize, index.header.begin());
  index.declared_count = GetU16LE(file, kEntryCountOffset);
  const size_t whole_records = (file.size() - kArchiveHeaderSize) / kArchiveDirEntrySize;
  const size_t readable = std::min(index.declared_count, whole_records);
  index.directory.reserve(readable);
  index.names.reserve(readable);
  for (size_t i = 0; i < readable; ++i) {
    const ArchiveDirEntry entry = ReadDirEntry(file.subspan(ArchiveIndex::RecordOffset(i), kArchiveDirEntrySize));
    const auto terminator = std::find(entry.Name.begin(), entry.Name.end(), uint8_t{0});
    index.names.emplace_back(entry.Name.begin(), terminator);
    index.directory.push_back(entry);
  }
  if (readable < index.declared_count) {
    error = "the directory of " + std::to_string(index.declared_count) + " records ends at " +
            HexText(index.DataStart()) + ", past the end of the file (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  return true;
}

std::string EntryLabel(const ArchiveIndex& index, size_t entry) {
  return "entry " + std::to_string(entry) + " \"" + EscapedEntryName(index.names[entry]) + "\" (record at " +
         HexText(ArchiveIndex::RecordOffset(entry)) + ")";
}

std::string CheckEntryExtent(const ArchiveIndex& index, size_t entry, uint64_t file_size) {
  const ArchiveDirEntry& record = index.directory[entry];
  const uint64_t end = uint64_t{record.DataOffset} + record.PackedSize;
  if (end > file_size) {
    return EntryLabel(index, entry) + ": data at " + HexText(record.DataOffset) + " of " +
           std::to_string(record.PackedSize) + " bytes runs past the end of the file (" + std::to_string(file_size) +
           " bytes)";
  }
  if (record.UnpackedSize > Lzo1xUnpackedBound(record.PackedSize)) {
    return EntryLabel(index, entry) + ": unpacked size " + std::to_string(record.UnpackedSize) + " is more than " +
           std::to_string(record.PackedSize) + " packed bytes at " + HexText(record.DataOffset) + " can restore (at most " +
           std::to_string(Lzo1xUnpackedBound(record.PackedSize)) + ")";
  }
  return {};
}

bool RestoreEntry(std::span<const uint8_t> file, const ArchiveIndex& index, size_t entry,
                  std::vector<uint8_t>& data, std::string& error) {
  error = CheckEntryExtent(index, entry, file.size());
  if (!error.empty()) return false;
  const ArchiveDirEntry& record = index.directory[entry];
  if (!Lzo1xDecompress(file.subspan(record.DataOffset, record.PackedSize), record.UnpackedSize, data)) {
    error = EntryLabel(index, entry) + ": data at " + HexText(record.DataOffset) + " of " +
            std::to_string(record.PackedSize) + " bytes does not decompress to its " +
            std::to_string(record.UnpackedSize) + " bytes";
    return false;
  }
  return true;
}

bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error) {
  contents = {};
  ArchiveIndex index;
  if (!ReadArchiveIndex(file, index, error)) return false;
  contents.header = index.header;
  // Each entry is bounded by its own packed bytes, but records may name the
  // same bytes over and over; all the entries together can restore no more
  // than the whole file can, or a small file would claim gigabytes.
  const uint64_t restorable = Lzo1xUnpackedBound(file.size());
  uint64_t claimed = 0;
  for (size_t i = 0; i < index.directory.size(); ++i) {
    if (index.directory[i].Name[kArchiveNameField - 1] != 0) {
      error = EntryLabel(index, i) + ": the name is not terminated";
      return false;
    }
    error = CheckEntryExtent(index, i, file.size());
    if (!error.empty()) return false;
    claimed += index.directory[i].UnpackedSize;
    if (claimed > restorable) {
      error = EntryLabel(index, i) + ": with the entries before it, " + std::to_string(claimed) +
              " unpacked bytes are more than the file's " + std::to_string(file.size()) + " bytes can restore (at most " +
              std::to_string(restorable) + "); entries share their packed bytes";
      return false;
    }
    std::vector<uint8_t> data;
    if (!RestoreEntry(file, index, i, data, error)) return false;
    contents.directory.push_back(index.directory[i]);
    contents.names.push_back(index.names[i]);
    contents.data.push_back(std::move(data));
  }
  return true;
}

}  // namespace trh2avd
