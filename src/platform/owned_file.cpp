/*
 * POSIX system calls behind FileHandle and PartFile, while owned_file_lifetime.cpp holds their
 * ownership rules. Each FileHandle call retries on EINTR and, on failure, stores errno through
 * Fail() so Error() reports that call's reason. OpenLocked opens a file, checks it and locks it
 * for one conversion. CreateAfresh and RenameOver are PartFile's creation step and its final step
 * in Commit.
 */
#include "platform/owned_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace trh2avd {

// errno is read in the initializer right after open, before any other call can change it.
FileHandle::FileHandle(const std::string& path, int flags, unsigned mode)
    : descriptor_(open(path.c_str(), flags, mode)), error_(descriptor_ < 0 ? errno : 0) {}

bool FileHandle::WriteAll(std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  size_t length = bytes.size();
  // write may take fewer bytes than asked: with 10 bytes and a return of 4, data advances by 4 and
  // the loop writes the remaining 6.
  while (length > 0) {
    const ssize_t done = write(descriptor_, data, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A zero return sets no errno, so ENOSPC is stored to give Fail() a reason rather than an
      // older errno.
      if (done == 0) errno = ENOSPC;
      return Fail();
    }
    data += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

bool FileHandle::ReadAll(std::span<uint8_t> bytes) {
  uint8_t* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    const ssize_t done = read(descriptor_, data, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // read returning zero means end of file, which likewise sets no errno.
      if (done == 0) errno = EIO;  // shorter than written
      return Fail();
    }
    data += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

bool FileHandle::SeekToStart() { return lseek(descriptor_, 0, SEEK_SET) == 0 || Fail(); }

bool FileHandle::Truncate() { return ftruncate(descriptor_, 0) == 0 || Fail(); }

bool FileHandle::Sync() { return fsync(descriptor_) == 0 || Fail(); }

bool FileHandle::Close() {
  if (descriptor_ < 0) return true;
  // descriptor_ becomes -1 before close, so a later Close(), such as the destructor's, returns
  // true without closing again.
  const int descriptor = std::exchange(descriptor_, -1);
  return close(descriptor) == 0 || Fail();
}

LockedOpen OpenLocked(const std::string& path, FileHandle& file) {
  // A holder that ends removes the file it locked; the lock of a file just
  // removed is worth nothing, so the file now named so is tried instead.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The move assignment closes the previous attempt's descriptor; the mode is the default 0644.
    file = FileHandle(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC);
    if (!file.IsOpen()) return LockedOpen::kCannotOpen;
    struct stat opened;
    if (fstat(file.Descriptor(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
      file.Close();
      return LockedOpen::kNotRegular;
    }
    if (flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0) {
      file.Close();
      return LockedOpen::kInUse;
    }
    struct stat named;
    // The lock counts only if the name still leads to the locked inode; otherwise the next attempt
    // opens whatever now has that name, and after three attempts the file counts as in use.
    if (lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      return LockedOpen::kOpened;
    }
    file.Close();
  }
  return LockedOpen::kInUse;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

namespace {

constexpr int kPartFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

// One left by a run that was killed is ours to replace (the caller holds
// the conversion's lock), but only a plain file.
FileHandle PartFile::CreateAfresh(const std::string& path, int& error) {
  FileHandle file(path, kPartFlags);
  struct stat info;
  if (!file.IsOpen() && file.Error() == EEXIST && lstat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode) && unlink(path.c_str()) == 0) {
      file = FileHandle(path, kPartFlags);
    } else {
      // A symbolic link, another non-regular entry or a failed unlink all leave EEXIST.
      error = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;  // the reason the user can act on
      return file;
    }
  }
  error = file.IsOpen() ? 0 : file.Error();
  return file;
}

PartFile::Committed PartFile::RenameOver(const std::string& target) {
  struct stat info;
  // lstat does not follow a link at the target, and a target that does not exist passes.
  if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return Committed::kTargetNotRegular;
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    error_ = errno;
    return Committed::kNotRenamed;
  }
  return Committed::kCommitted;
}

}  // namespace trh2avd
