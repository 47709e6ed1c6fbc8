#pragma once
// `avdtool sheet`: every picture of an archive on one contact sheet.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace trh2avd::avdtool {

struct SheetOptions {
  std::string archive_path;
  std::string output_path = "sheet.png";  // pages "sheet-001.png", "sheet-002.png", ...
  bool force = false;
  size_t per_page = 100;      // pictures on one page
  uint64_t thumbnail = 160;   // the longer side of a picture on the sheet, at most
};

// Lays the pictures out in directory order, as thumbnails no larger than
// `thumbnail` on either side (smaller pictures as they are), rows wrapped at
// about 1280 pixels, each on a checkerboard with its name beneath, at most
// `per_page` on a page. Writes each page as an RGB PNG, one band of tiles
// at a time, under the output name with "-001", "-002", ... before its
// extension, and names each page written on `err`. Pictures that cannot be
// shown are named on `err`. Returns 0, or 1 when a picture was left out or
// a page not written.
int RunSheet(const SheetOptions& options, std::ostream& err);

}  // namespace trh2avd::avdtool
