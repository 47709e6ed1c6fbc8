/*
 * Turns ReadWholeFile's status into true or false, and reports only failures that happen after the
 * file opened.
 */
#include "common/input_file.h"

#include "platform/file_reader.h"

namespace trh2avd {

bool ReadInputFile(const std::string& path, std::vector<uint8_t>& data, ProblemLog& problems) {
  switch (ReadWholeFile(path, data)) {
    case ReadStatus::kOk:
      return true;
    case ReadStatus::kCannotOpen:
      return false;
    // Both statuses share one report: the path is the record's file and also the message's first
    // %s, followed by the platform's last error text.
    case ReadStatus::kNoMemory:
    case ReadStatus::kReadFailed:
      problems.Report(ProblemKind::kCannotReadFile, path, path.c_str(), LastErrorText().c_str());
      return false;
  }
  // Reached only for a status outside the listed values.
  return false;
}

}  // namespace trh2avd
