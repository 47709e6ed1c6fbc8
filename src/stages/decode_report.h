#pragma once

#include <string>

#include "image/decode_status.h"
#include "reporting/problem_log.h"

namespace trh2avd {

// Reports why the picture at `picture_path` got no entry: the file at
// `path` (the picture or its mask) could not be read (for `read_error`, an
// errno value, which the summary tells) or decoded.
void ReportDecodeFailure(ProblemLog& problems, DecodeStatus status, const std::string& path,
                         const std::string& picture_path, int read_error);

}  // namespace trh2avd
