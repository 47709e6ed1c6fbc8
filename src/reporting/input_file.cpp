/*
 * Reads a script or data file whole and turns each failure status of ReadWholeFile into exactly
 * one report, naming the file and the reason. Listing a folder reports a failed listing the same
 * way.
 */
#include "reporting/input_file.h"

#include <cstring>

#include "platform/directory_scan.h"
#include "platform/path_resolve.h"

namespace trh2avd {

bool ReadInputFile(const std::string& path, std::vector<uint8_t>& data, ProblemLog& problems, uint64_t max_size) {
  return ReadInputFile(path, path, data, problems, max_size);
}

// `path` names the file in reports and `real_path` is the one opened, so the message shows the
// name the user gave.
bool ReadInputFile(const std::string& path, const std::string& real_path, std::vector<uint8_t>& data,
                   ProblemLog& problems, uint64_t max_size) {
  switch (ReadWholeFile(real_path, data, max_size)) {
    case ReadStatus::kOk:
      return true;
    case ReadStatus::kCannotOpen:
      problems.Report(ProblemKind::kCannotOpenFile, path, path.c_str(), LastErrorText().c_str());
      return false;
    case ReadStatus::kTooLarge: {
      uint64_t size = 0;
      // The size is looked up here only so the message can show it.
      FileSize(real_path, size);
      problems.Report(ProblemKind::kFileTooLarge, path, path.c_str(), static_cast<unsigned long long>(size));
      return false;
    }
    case ReadStatus::kNoMemory:
    case ReadStatus::kReadFailed:
      problems.Report(ProblemKind::kCannotReadFile, path, path.c_str(), LastErrorText().c_str());
      return false;
  }
  return false;
}

bool ListInputFiles(std::string_view pattern, ProblemLog& problems, std::vector<std::string>& names) {
  int error = 0;
  names = ListFiles(pattern, &error);
  if (error == 0) return true;
  names.clear();  // a listing that broke off is no listing: its files count as left out
  const std::string folder(pattern.substr(0, pattern.rfind('/') + 1));
  problems.Report(ProblemKind::kCannotListFolder, folder, folder.c_str(), std::strerror(error));
  return false;
}

}  // namespace trh2avd
