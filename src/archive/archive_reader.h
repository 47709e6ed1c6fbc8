#pragma once
// Reads an archive back: header, directory and each entry restored. The
// converter itself never reads its archive; this serves checks and tools.

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_format.h"

namespace trh2avd {

struct ArchiveContents {
  ArchiveHeader Header{};
  std::vector<ArchiveDirEntry> Directory;
  std::vector<std::string> Names;                 // directory order
  std::vector<std::vector<uint8_t>> Data;         // restored, directory order
};

// Parses the bytes of a whole archive, checking every offset and size
// against the file and decompressing every entry. On failure returns false
// and says why in `error`.
bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error);

}  // namespace trh2avd
