#pragma once
// The player's own data files, copied into the archive unchanged.

#include <string>
#include <string_view>

#include "archive/archive_writer.h"
#include "common/problem_log.h"
#include "common/progress.h"

namespace trh2avd {

// Adds every plain file that `pattern` (a folder ending in "/" and a
// wildcard) matches to the archive, unchanged, in listing order.
void AddDirectoryToArchive(std::string_view pattern, ArchiveWriter& archive, ProblemLog& problems,
                           Progress* progress = nullptr);

}  // namespace trh2avd
