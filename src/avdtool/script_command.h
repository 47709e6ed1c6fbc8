#pragma once
// `avdtool script`: one scenario read back, as a listing, as its text, or
// as JSON.

#include <cstddef>
#include <ostream>
#include <string>

namespace trh2avd::avdtool {

struct ScriptOptions {
  std::string archive_path;
  std::string entry_name;  // "SEEN001.TXT", or the scenario's number
  bool text_only = false;  // --text
  bool json = false;       // --json
  size_t width = 80;       // columns of the listing and the text; 0: no limit
};

// Writes the scenario to `out` and a line about it (its size, where reading
// stopped) to `err`. Returns 0 when it reads to its end, else 1.
int RunScript(const ScriptOptions& options, std::ostream& out, std::ostream& err);

}  // namespace trh2avd::avdtool
