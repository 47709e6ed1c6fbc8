#pragma once
// `avdtool verify`: every check the player relies on, every fault listed.

#include <ostream>
#include <string>

namespace trh2avd::avdtool {

// Writes one line per fault and warning to `out` and the summary line to
// `err`. Returns 0 when the archive has no fault, else 1.
int RunVerify(const std::string& archive_path, std::ostream& out, std::ostream& err);

}  // namespace trh2avd::avdtool
