#pragma once
// Shell wildcards over entry names, the same on every system: "*" any run
// of bytes, "?" one byte, "[...]" one byte of a set ("a-z" ranges, "!" or
// "^" first for the bytes outside it), "\" takes the next byte as itself.
// Bytes are compared as they are: "*" and "?" cross no boundary, since
// entry names have none.

#include <string_view>

namespace trh2avd::avdtool {

bool ShellPatternMatches(std::string_view pattern, std::string_view name);

}  // namespace trh2avd::avdtool
