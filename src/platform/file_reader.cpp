/*
 * Reads input files whole into buffers the caller owns, after resolving the letter case of their
 * paths, and looks up file sizes. Before allocating, ReadOverBuffer checks that the file is a
 * regular file within the size limit. Each failure comes back as a status, with errno set to the
 * reason.
 */
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/path_resolve.h"
#include "platform/read_over_buffer.h"

namespace trh2avd {

ReadStatus ReadOverBuffer(const std::string& path, std::vector<uint8_t>& data, uint64_t max_size) {
  const std::string resolved = ResolvePathCase(path);
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat check below then
  // refuses anything that is not a regular file.
  const int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ReadStatus::kCannotOpen;
  struct stat info;
  const bool looked = fstat(fd, &info) == 0;
  if (!looked || !S_ISREG(info.st_mode)) {
    // A folder gives EISDIR and any other non-regular file gives EINVAL; the value is saved
    // because close may change errno.
    const int saved = !looked ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = saved;
    return ReadStatus::kCannotOpen;
  }
  if (static_cast<uint64_t>(info.st_size) > max_size) {
    close(fd);
    errno = EFBIG;
    return ReadStatus::kTooLarge;
  }
  const auto size = static_cast<size_t>(info.st_size);
  try {
    if (size > data.capacity()) data.clear();  // the old bytes need not move into the larger buffer
    data.resize(size);
  } catch (const std::bad_alloc&) {
    close(fd);
    errno = ENOMEM;  // so the caller's message gives the reason
    return ReadStatus::kNoMemory;
  }
  size_t done = 0;
  int saved = 0;
  while (done < size) {
    const ssize_t got = read(fd, data.data() + done, size - done);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      saved = got == 0 ? EIO : errno;  // a file that shrank while we read it
      break;
    }
    done += static_cast<size_t>(got);
  }
  close(fd);
  if (done != size) {
    errno = saved;
    return ReadStatus::kReadFailed;
  }
  return ReadStatus::kOk;
}

// Resolves letter case as reads do; on failure `size` is left as it was.
bool FileSize(const std::string& path, uint64_t& size) {
  struct stat info;
  if (stat(ResolvePathCase(path).c_str(), &info) != 0) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

}  // namespace trh2avd
