#pragma once
// `avdtool list`: the header's fields, one row per entry, and totals.

#include <ostream>
#include <string>

namespace trh2avd::avdtool {

// The listing goes to `out`; entries that cannot be restored are named on
// `err`. Returns 0, or 1 when the archive or an entry could not be read.
int RunList(const std::string& archive_path, std::ostream& out, std::ostream& err);

}  // namespace trh2avd::avdtool
