#pragma once
// `avdtool sheet`: every picture of an archive on one contact sheet.

#include <ostream>
#include <string>

namespace trh2avd::avdtool {

struct SheetOptions {
  std::string archive_path;
  std::string output_path = "sheet.png";
  bool force = false;
};

// Lays the pictures out in directory order, rows wrapped at about 1280
// pixels, each on a checkerboard with its name beneath, and writes an RGB
// PNG one band of tiles at a time. Pictures that cannot be shown are named
// on `err`. Returns 0, or 1 when a picture was left out or nothing written.
int RunSheet(const SheetOptions& options, std::ostream& err);

}  // namespace trh2avd::avdtool
