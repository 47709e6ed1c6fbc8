#pragma once
// `avdtool extract`: entries as files in a folder.

#include <ostream>
#include <string>
#include <vector>

namespace trh2avd::avdtool {

struct ExtractOptions {
  std::string archive_path;
  std::vector<std::string> names;  // names or shell wildcards ("*.PDT"); all entries when empty
  std::string output_folder = ".";
  bool force = false;
  bool quiet = false;  // no line for each file written
};

// Writes each chosen entry under its SafeFileName in the output folder (a
// second entry of the same name gets "~2", "~3"...). Names and wildcards
// match without regard to ASCII letter case, as the player looks names up.
// Every file written (unless quiet) and every problem is reported on `err`.
// Returns 0, or 1 when a name or wildcard matched nothing or an entry was
// not written.
int RunExtract(const ExtractOptions& options, std::ostream& err);

}  // namespace trh2avd::avdtool
