#pragma once

#include <string_view>

#include "archive/archive_writer.h"
#include "platform/directory_scan.h"

namespace trh2avd {

// Adds every plain file that `pattern` (a folder ending in "/" and a
// wildcard) matches to the archive, unchanged, in scan order.
void AddDirectoryToArchive(std::string_view pattern, DirectoryScan& scan, ArchiveWriter& archive);

}  // namespace trh2avd
