#pragma once
// Reading a script or data file whole, with the one message for each way
// it can fail.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_reader.h"
#include "reporting/problem_log.h"

namespace trh2avd {

// True with the file's bytes in `data` (its capacity reused). Otherwise the
// file is reported, with the reason, as left out of the archive: one that
// cannot be opened, one larger than `max_size` (not read at all), one that
// could not be read whole or held in memory.
bool ReadInputFile(const std::string& path, std::vector<uint8_t>& data, ProblemLog& problems,
                   uint64_t max_size = kMaxInputFileSize);

// The names of the files `pattern` lists (see ListFiles). A folder that
// exists but cannot be listed is reported, its files as left out, and
// gives false with no names.
bool ListInputFiles(std::string_view pattern, ProblemLog& problems, std::vector<std::string>& names);

}  // namespace trh2avd
