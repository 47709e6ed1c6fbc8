#include "avdtool/loaded_archive.h"

#include "common/text.h"
#include "platform/file_reader.h"

namespace trh2avd::avdtool {

std::vector<size_t> LoadedArchive::Find(std::string_view name) const {
  const std::string wanted = StrUpperCopy(name);
  std::vector<size_t> found;
  for (size_t i = 0; i < index.names.size(); ++i) {
    if (index.names[i] == wanted) found.push_back(i);
  }
  return found;
}

bool LoadArchiveForCommand(const std::string& path, LoadedArchive& archive, std::ostream& err, int& status) {
  std::string error;
  if (!LoadArchive(path, archive, error)) {
    err << "avdtool: " << error << "\n";
    status = 1;
    return false;
  }
  if (!archive.directory_fault.empty()) {
    err << "avdtool: " << path << ": " << archive.directory_fault << "\n";
    status = 1;
  }
  return true;
}

bool LoadArchive(const std::string& path, LoadedArchive& archive, std::string& error) {
  archive = {};
  archive.path = path;
  switch (ReadWholeFile(path, archive.file)) {
    case ReadStatus::kOk:
      break;
    case ReadStatus::kCannotOpen:
      error = path + ": cannot open: " + LastErrorText();
      return false;
    case ReadStatus::kTooLarge:  // an archive's offsets are 32-bit: no archive is larger
      error = path + ": larger than any archive can be";
      return false;
    case ReadStatus::kNoMemory:
      error = path + ": too large to hold in memory";
      return false;
    case ReadStatus::kReadFailed:
      error = path + ": cannot read: " + LastErrorText();
      return false;
  }
  std::string fault;
  if (!ReadArchiveIndex(archive.file, archive.index, fault)) {
    if (archive.file.size() < kArchiveHeaderSize) {
      error = path + ": " + fault;
      return false;
    }
    archive.directory_fault = fault;
  }
  return true;
}

}  // namespace trh2avd::avdtool
