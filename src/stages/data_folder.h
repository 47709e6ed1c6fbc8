#pragma once
// The player's own data files, copied into the archive unchanged.

#include <string>
#include <string_view>

#include "reporting/problem_log.h"
#include "reporting/progress.h"
#include "stages/archive_writer.h"

namespace trh2avd {

// Adds every plain file that `pattern` (a folder ending in "/" and a
// wildcard) matches to the archive, unchanged, in listing order.
void AddDirectoryToArchive(std::string_view pattern, ArchiveWriter& archive, ProblemLog& problems,
                           Progress* progress = nullptr);

}  // namespace trh2avd
