/*
 * Creates output files on POSIX systems. An existing folder is refused, and an existing file or
 * link is kept unless forced, in which case it is unlinked. The new file is made with O_EXCL and
 * O_NOFOLLOW, then wrapped in a stdio stream.
 */
#include "avdtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trh2avd::avdtool {

std::FILE* CreateOutputFile(const std::string& path, bool force, std::string& error) {
  struct stat existing;
  // lstat looks at a link itself, so a link is unlinked rather than having its target touched.
  if (lstat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      error = path + ": is a folder";
      return nullptr;
    }
    if (!force) {
      error = path + ": exists (--force overwrites it)";
      return nullptr;
    }
    if (unlink(path.c_str()) != 0) {
      error = path + ": cannot replace: " + std::strerror(errno);
      return nullptr;
    }
  }
  // O_EXCL with O_NOFOLLOW: a file or link that appeared meanwhile is never
  // written through.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": cannot create: " + std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    error = path + ": cannot create: " + std::strerror(errno);
    close(fd);
    // open has already created the file, so removing it here leaves no empty file behind; file is
    // nullptr and is returned as such.
    unlink(path.c_str());
  }
  return file;
}

void RemoveOutputFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace trh2avd::avdtool
