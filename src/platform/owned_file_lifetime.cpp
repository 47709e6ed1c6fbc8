#include "platform/owned_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/temp_file_guard.h"

// What owning a file means on every system: a FileHandle hands its
// descriptor over when moved and keeps the errno of what failed; a
// PartFile is created and registered for removal as one step, and is
// removed at its end unless Commit renamed it. The system calls themselves
// are in owned_file.cpp and its windows/ twin.

namespace trh2avd {

FileHandle::FileHandle(FileHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    error_ = other.error_;
  }
  return *this;
}

bool FileHandle::Fail() {
  error_ = errno;
  return false;
}

std::string FileHandle::ErrorText() const { return std::strerror(error_); }

PartFile::PartFile(std::string path) : path_(std::move(path)) {
  const SignalHold hold;  // created and registered as one step
  file_ = CreateAfresh(path_, error_);
  if (file_.IsOpen()) RegisterTempFile(path_);
  registered_ = file_.IsOpen();
}

PartFile::~PartFile() {
  if (!registered_ || committed_) return;
  file_.Close();
  RemoveFile(path_);
  ReleaseTempFile(path_);
}

bool PartFile::Write(std::span<const uint8_t> bytes) {
  if (file_.WriteAll(bytes)) return true;
  error_ = file_.Error();
  return false;
}

PartFile::Committed PartFile::Commit(const std::string& target) {
  if (!file_.Sync() || !file_.Close()) {
    error_ = file_.Error();
    return Committed::kNotFlushed;
  }
  const Committed renamed = RenameOver(target);
  if (renamed != Committed::kCommitted) return renamed;
  committed_ = true;
  ReleaseTempFile(path_);
  return Committed::kCommitted;
}

std::string PartFile::ErrorText() const { return std::strerror(error_); }

}  // namespace trh2avd
