#pragma once
// Reading a script or data file whole, with the one message for a file that
// could not be read.

#include <cstdint>
#include <string>
#include <vector>

#include "common/problem_log.h"

namespace trh2avd {

// True with the file's bytes in `data` (its capacity reused). A file that
// cannot be opened gives false quietly; one that opened but could not be
// read whole is reported and gives false.
bool ReadInputFile(const std::string& path, std::vector<uint8_t>& data, ProblemLog& problems);

}  // namespace trh2avd
