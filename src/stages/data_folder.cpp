#include "driver/data_folder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "common/text.h"

namespace trh2avd {
namespace {

// Adds a whole file under its name (the part after the last "/").
void AddFileToArchive(const std::string& path, std::vector<uint8_t>& buffer, ArchiveWriter& archive,
                      ProblemLog& problems, Progress* progress) {
  // A file the archive cannot take is not even read.
  const uint64_t limit = std::min<uint64_t>(kMaxInputFileSize, archive.RemainingCapacity());
  const bool read = ReadInputFile(path, buffer, problems, limit);
  if (progress != nullptr) progress->StartFile(path, read ? buffer.size() : 0);
  if (read) archive.AddArchiveEntry(LastPathComponent(path), buffer, path);
  if (progress != nullptr) progress->FinishFile();
}

}  // namespace

void AddDirectoryToArchive(std::string_view pattern, ArchiveWriter& archive, ProblemLog& problems,
                           Progress* progress) {
  const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
  std::vector<std::string> names;
  ListInputFiles(pattern, problems, names);
  if (progress != nullptr) progress->BeginStage("data files", names.size());
  std::vector<uint8_t> buffer;  // reused from file to file
  for (const std::string& name : names) {
    if (archive.Failed()) return;
    const std::string path = folder + name;
    ConvertOneFile(problems, path, [&] { AddFileToArchive(path, buffer, archive, problems, progress); });
  }
}

}  // namespace trh2avd
