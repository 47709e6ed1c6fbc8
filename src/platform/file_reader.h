#pragma once
// Reading an input file whole, with the letter case of its path resolved.

#include <cstdint>
#include <string>
#include <vector>

namespace trh2avd {

enum class ReadStatus {
  kOk,
  kCannotOpen,  // missing, a folder, or not readable: callers skip it quietly
  kNoMemory,    // too large to hold
  kReadFailed,  // opened, but the data could not be read whole
};

// Replaces the contents of `data` with the file's bytes; the buffer's
// capacity is kept, so a caller that reads file after file reuses it.
ReadStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);

// The system's reason for the last failure, for messages.
std::string LastErrorText();

}  // namespace trh2avd
