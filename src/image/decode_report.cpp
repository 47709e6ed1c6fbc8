/*
 * Prints one console-text line, opening with a row of asterisks, that names the file and says why
 * its decode gave no entry; a successful decode prints nothing.
 */
#include "image/decode_report.h"

namespace trh2avd {

void ReportDecodeFailure(Console& console, DecodeStatus status, const std::string& path) {
  switch (status) {
    case DecodeStatus::kOk:
      return;
    case DecodeStatus::kCannotRead:
      console.Print("********** Cannot read %s\n", path.c_str());
      return;
    case DecodeStatus::kUndecodable:
      console.Print("********** Cannot decode %s : too short\n", path.c_str());
      return;
    case DecodeStatus::kTooLarge:
      console.Print("********** Cannot decode %s : too large\n", path.c_str());
      return;
  }
}

}  // namespace trh2avd
