#pragma once
// How the converter names itself in front of what it says on standard
// error (the console text it has always printed has no such prefix).

#include <string_view>

namespace trh2avd {

inline constexpr std::string_view kProgramPrefix = "trh2avd: ";

}  // namespace trh2avd
