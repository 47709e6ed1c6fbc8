#pragma once
// Reading an input file whole, with the letter case of its path resolved.

#include <cstdint>
#include <string>
#include <vector>

namespace trh2avd {

enum class ReadStatus {
  kOk,
  kCannotOpen,  // missing, a folder, or not readable
  kTooLarge,    // larger than the caller can take; nothing was read
  kNoMemory,    // too large to hold
  kReadFailed,  // opened, but the data could not be read whole
};

// The largest file an archive entry can hold: its sizes are 32-bit.
inline constexpr uint64_t kMaxInputFileSize = 0xFFFFFFFFu;

// Replaces the contents of `data` with the file's bytes; the buffer's
// capacity is kept, so a caller that reads file after file reuses it. A
// file of more than `max_size` bytes is refused before it is read. On
// failure `data` is empty and errno tells the reason.
ReadStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& data,
                         uint64_t max_size = kMaxInputFileSize);

// The system's reason for the last failure, for messages.
std::string LastErrorText();

}  // namespace trh2avd
