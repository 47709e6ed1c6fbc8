#include "driver/data_folder.h"

#include <string>

namespace trh2avd {

void AddDirectoryToArchive(std::string_view pattern, DirectoryScan& scan, ArchiveWriter& archive) {
  const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
  for (bool found = scan.FindFirstName(pattern); found; found = scan.FindNextName()) {
    archive.AddFileToArchive(folder + scan.FoundName());
  }
}

}  // namespace trh2avd
