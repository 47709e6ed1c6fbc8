#include "driver/data_folder.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "common/text.h"
#include "platform/directory_scan.h"

namespace trh2avd {
namespace {

// Adds a whole file under its name (the part after the last "/").
void AddFileToArchive(const std::string& path, std::vector<uint8_t>& buffer, ArchiveWriter& archive,
                      ProblemLog& problems) {
  if (!ReadInputFile(path, buffer, problems)) return;
  archive.AddArchiveEntry(LastPathComponent(path), buffer, path);
}

}  // namespace

void AddDirectoryToArchive(std::string_view pattern, ArchiveWriter& archive, ProblemLog& problems) {
  const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
  std::vector<uint8_t> buffer;  // reused from file to file
  for (const std::string& name : ListFiles(pattern)) AddFileToArchive(folder + name, buffer, archive, problems);
}

}  // namespace trh2avd
