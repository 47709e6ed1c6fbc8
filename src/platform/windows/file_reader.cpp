/*
 * Reads a whole file into the caller's buffer on Windows and gives a file's size, with errno set
 * on each failure. ReadOverBuffer opens through an OwnedHandle that closes the file on every
 * return. It refuses folders and handles that are not disk files, then checks the size against
 * max_size and sizes the buffer before reading it in chunks.
 */
#include "platform/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/read_over_buffer.h"
#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

ReadStatus ReadOverBuffer(const std::string& path, std::vector<uint8_t>& data, uint64_t max_size) {
  // Shared for reading, writing and deletion: the game's files are only
  // read, and nobody else's work is held up by it.
  const OwnedHandle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    // Opening a folder is refused as access denied; say what it is.
    const DWORD error = GetLastError();
    // Looked up after the error code was saved, since this call may replace the last error.
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      errno = EISDIR;
    } else {
      SetErrnoFromWindowsError(error);
    }
    return ReadStatus::kCannotOpen;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.Get(), &info)) {
    FailWithLastError();
    return ReadStatus::kCannotOpen;
  }
  // Pipes and devices are not FILE_TYPE_DISK, and their reported size says nothing of what a read
  // yields; they fail with EINVAL.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file.Get()) != FILE_TYPE_DISK) {
    errno = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EINVAL;
    return ReadStatus::kCannotOpen;
  }
  // High 1 and low 0 make 4 GiB.
  const uint64_t file_size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (file_size > max_size) {
    errno = EFBIG;
    return ReadStatus::kTooLarge;
  }
  const auto size = static_cast<size_t>(file_size);
  try {
    if (size > data.capacity()) data.clear();  // the old bytes need not move into the larger buffer
    data.resize(size);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return ReadStatus::kNoMemory;
  }
  size_t done = 0;
  while (done < size) {
    // ReadFile takes a DWORD count, so each call asks for at most 1 GiB; a 3 GiB file takes three
    // reads.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.Get(), data.data() + done, chunk, &got, nullptr)) {
      FailWithLastError();
      break;
    }
    if (got == 0) {
      errno = EIO;  // a file that shrank while we read it
      break;
    }
    done += got;
  }
  // On kReadFailed the buffer holds only the bytes read so far, and errno holds the reason.
  return done == size ? ReadStatus::kOk : ReadStatus::kReadFailed;
}

bool FileSize(const std::string& path, uint64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  // Read from the file's attributes, without opening the file.
  if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &info)) return FailWithLastError();
  size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

}  // namespace trh2avd
