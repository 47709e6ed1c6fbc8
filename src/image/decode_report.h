#pragma once

#include <string>

#include "image/moe_decoder.h"
#include "platform/console.h"

namespace trh2avd {

// Says on the console why a picture or mask got no entry.
void ReportDecodeFailure(Console& console, DecodeStatus status, const std::string& path);

}  // namespace trh2avd
