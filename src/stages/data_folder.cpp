#include "stages/data_folder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text.h"
#include "reporting/input_file.h"
#include "stages/each_file.h"

namespace trh2avd {
namespace {

// Adds a whole file under its name (the part after the last "/").
void AddFileToArchive(const std::string& path, std::vector<uint8_t>& buffer, ArchiveWriter& archive,
                      ProblemLog& problems, Progress* progress) {
  // A file the archive cannot take is not even read.
  const uint64_t limit = std::min<uint64_t>(kMaxInputFileSize, archive.RemainingCapacity());
  const bool read = ReadInputFile(path, buffer, problems, limit);
  if (progress != nullptr) progress->StartFile(path, read ? buffer.size() : 0);
  if (read) archive.HandOverArchiveEntry(LastPathComponent(path), buffer, path);
}

}  // namespace

void AddDirectoryToArchive(std::string_view pattern, ArchiveWriter& archive, ProblemLog& problems,
                           Progress* progress) {
  const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
  std::vector<uint8_t> buffer;  // reused from file to file
  ConvertEachListedFile({problems, archive, progress}, "data files", folder, pattern.substr(folder.size()),
                        [&](const std::string& path, size_t) {
                          AddFileToArchive(path, buffer, archive, problems, progress);
                          return true;
                        });
}

}  // namespace trh2avd
