#include "platform/file_reader.h"

#include <cerrno>
#include <cstring>

#include "platform/read_over_buffer.h"

// Reading a file whole, the same on every system around the system's own
// read (ReadOverBuffer).

namespace trh2avd {

ReadStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, uint64_t max_size) {
  // The buffer is emptied on every failure; on success it is resized over
  // the last file's bytes, which the read overwrites (emptying it first
  // would have it cleared whole for every file).
  const ReadStatus status = ReadOverBuffer(path, data, max_size);
  if (status != ReadStatus::kOk) {
    const int saved = errno;
    data.clear();
    errno = saved;
  }
  return status;
}

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace trh2avd
