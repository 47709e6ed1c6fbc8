#pragma once
// `avdtool extract`: entries as files in a folder.

#include <ostream>
#include <string>
#include <vector>

namespace trh2avd::avdtool {

struct ExtractOptions {
  std::string archive_path;
  std::vector<std::string> names;  // all entries when empty
  std::string output_folder = ".";
  bool force = false;
};

// Writes each chosen entry under its SafeFileName in the output folder (a
// second entry of the same name gets "~2", "~3"...). Every file written and
// every problem is reported on `err`. Returns 0, or 1 when an entry was
// not found or not written.
int RunExtract(const ExtractOptions& options, std::ostream& err);

}  // namespace trh2avd::avdtool
