#pragma once
// Reading what the user types: one line of the console's input, and
// whether a stream is a terminal (a person) or a file or pipe.

#include <cstdio>
#include <string>

namespace trh2avd {

// Reads one line, with its line feed when it has one, into `line`; false
// at the end of input with nothing read. A Windows console's line arrives
// as UTF-8, as every path inside the program is; bytes from a file or pipe
// come as they are.
bool ReadInputLine(std::FILE* in, std::string& line);

// True when the stream is a terminal (a Windows console).
bool IsTerminal(std::FILE* stream);

}  // namespace trh2avd
