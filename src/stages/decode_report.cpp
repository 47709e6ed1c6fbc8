/*
 * Turns a DecodeStatus into one problem-log entry against the picture, naming the file that
 * failed, whether the picture itself or its mask; kOk reports nothing.
 */
#include "stages/decode_report.h"

#include <cstring>

namespace trh2avd {

void ReportDecodeFailure(ProblemLog& problems, DecodeStatus status, const std::string& path,
                         const std::string& picture_path, int read_error) {
  switch (status) {
    case DecodeStatus::kOk:
      return;
    case DecodeStatus::kCannotRead:
      problems.Report(ProblemKind::kCannotReadPicture, picture_path, path.c_str());
      // Only a read failure carries a reason: the errno text is appended to the entry just
      // reported, after " : ".
      problems.AddDetail(std::string(" : ") + std::strerror(read_error));
      return;
    case DecodeStatus::kTooShort:
      problems.Report(ProblemKind::kPictureTooShort, picture_path, path.c_str());
      return;
    case DecodeStatus::kTooLarge:
      problems.Report(ProblemKind::kPictureTooLarge, picture_path, path.c_str());
      return;
  }
}

}  // namespace trh2avd
