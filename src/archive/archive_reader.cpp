#include "archive/archive_reader.h"

#include <span>

#include "archive/lzo_codec.h"
#include "common/bytes.h"

namespace trh2avd {

bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error) {
  contents = {};
  if (file.size() < kArchiveHeaderSize) {
    error = "shorter than the header";
    return false;
  }
  std::copy(file.begin(), file.begin() + kArchiveHeaderSize, contents.Header.begin());
  const size_t count = GetU16LE(file, kEntryCountOffset);
  const std::span<const uint8_t> bytes(file);
  if (file.size() < kArchiveHeaderSize + count * kArchiveDirEntrySize) {
    error = "directory runs past the end of the file";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const ArchiveDirEntry entry =
        ReadDirEntry(bytes.subspan(kArchiveHeaderSize + i * kArchiveDirEntrySize, kArchiveDirEntrySize));
    if (entry.Name[kArchiveNameField - 1] != 0) {
      error = "entry " + std::to_string(i) + " has an unterminated name";
      return false;
    }
    const std::string name(reinterpret_cast<const char*>(entry.Name.data()));
    if (uint64_t{entry.DataOffset} + entry.PackedSize > file.size()) {
      error = name + ": data runs past the end of the file";
      return false;
    }
    std::vector<uint8_t> data;
    if (!Lzo1xDecompress(bytes.subspan(entry.DataOffset, entry.PackedSize), entry.UnpackedSize, data)) {
      error = name + ": data does not decompress to its size";
      return false;
    }
    contents.Directory.push_back(entry);
    contents.Names.push_back(name);
    contents.Data.push_back(std::move(data));
  }
  return true;
}

}  // namespace trh2avd
