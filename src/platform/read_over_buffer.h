#pragma once
// The system's half of ReadWholeFile (file_reader.cpp and its windows/
// twin); whole_file_read.cpp empties the buffer on failure around it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_reader.h"

namespace trh2avd {

// Reads the file over the buffer's old bytes; on failure the buffer holds
// whatever was there, and errno tells the reason.
ReadStatus ReadOverBuffer(const std::string& path, std::vector<uint8_t>& data, uint64_t max_size);

}  // namespace trh2avd
