#pragma once
// The summary after the outcome line, on standard error: where the archive
// is and what it holds, what was read and written, and every problem by
// kind and by file.

#include <string>

#include "driver/conversion_run.h"
#include "platform/console.h"

namespace trh2avd {

// `game_folder` (ending in "/") is cut from the front of the files named.
void WriteSummary(Console& console, const ConversionRun& run, RunOutcome outcome, const std::string& game_folder);

}  // namespace trh2avd
