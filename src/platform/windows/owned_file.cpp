#include "platform/owned_file.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <utility>

#include "platform/windows/windows_text.h"

// The descriptors are the C library's, each over a handle opened with
// CreateFileW; reads and writes go to the handle, so a failure's reason is
// the system's (a full disk is ENOSPC, as on Linux). Every file is opened
// with deletion shared: the stop handler removes the temporary files while
// they are still open.

namespace trh2avd {
namespace {

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// A handle owned by a descriptor; -1 (with errno) when there is no handle.
int DescriptorFor(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) return FailWithLastError(), -1;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return descriptor;
}

FileHandle Adopted(HANDLE handle, int flags) {
  const int descriptor = DescriptorFor(handle, flags);
  return FileHandle(descriptor, descriptor < 0 ? errno : 0);
}

// A link or junction, never to be written through, or a folder.
bool IsNoPlainFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

FileHandle::FileHandle(const std::string& path, int flags, unsigned /*mode*/) {
  const int access_mode = flags & (_O_RDONLY | _O_WRONLY | _O_RDWR);
  const DWORD access = access_mode == _O_RDWR     ? GENERIC_READ | GENERIC_WRITE
                       : access_mode == _O_WRONLY ? GENERIC_WRITE
                                                  : GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if ((flags & _O_CREAT) != 0) {
    disposition = (flags & _O_EXCL) != 0 ? CREATE_NEW : (flags & _O_TRUNC) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
  } else if ((flags & _O_TRUNC) != 0) {
    disposition = TRUNCATE_EXISTING;
  }
  // A link is opened as itself, never followed.
  descriptor_ = DescriptorFor(CreateFileW(WideFromUtf8(path).c_str(), access, kShareAll, nullptr, disposition,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                              access_mode);
  error_ = descriptor_ < 0 ? errno : 0;
}

bool FileHandle::WriteAll(std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
    DWORD done = 0;
    if (!WriteFile(HandleOf(descriptor_), data, chunk, &done, nullptr)) return FailWithLastError() || Fail();
    if (done == 0) {
      errno = ENOSPC;
      return Fail();
    }
    data += done;
    length -= done;
  }
  return true;
}

bool FileHandle::ReadAll(std::span<uint8_t> bytes) {
  uint8_t* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
    DWORD done = 0;
    if (!ReadFile(HandleOf(descriptor_), data, chunk, &done, nullptr)) return FailWithLastError() || Fail();
    if (done == 0) {
      errno = EIO;  // shorter than written
      return Fail();
    }
    data += done;
    length -= done;
  }
  return true;
}

bool FileHandle::SeekToStart() {
  LARGE_INTEGER start{};
  return SetFilePointerEx(HandleOf(descriptor_), start, nullptr, FILE_BEGIN) || FailWithLastError() || Fail();
}

bool FileHandle::Truncate() {
  // To no bytes, with the position where it was, as ftruncate leaves it.
  const HANDLE handle = HandleOf(descriptor_);
  LARGE_INTEGER none{}, position{};
  if (!SetFilePointerEx(handle, none, &position, FILE_CURRENT) ||
      !SetFilePointerEx(handle, none, nullptr, FILE_BEGIN) || !SetEndOfFile(handle) ||
      !SetFilePointerEx(handle, position, nullptr, FILE_BEGIN)) {
    return FailWithLastError() || Fail();
  }
  return true;
}

bool FileHandle::Sync() { return FlushFileBuffers(HandleOf(descriptor_)) || FailWithLastError() || Fail(); }

bool FileHandle::Close() {
  if (descriptor_ < 0) return true;
  const int descriptor = std::exchange(descriptor_, -1);
  return _close(descriptor) == 0 || Fail();
}

LockedOpen OpenLocked(const std::string& path, FileHandle& file) {
  // The lock is the share mode: while this handle is open, no other may
  // read or write the file, so a second conversion's open fails at once.
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return LockedOpen::kInUse;
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && IsNoPlainFile(attributes)) return LockedOpen::kNotRegular;
    SetErrnoFromWindowsError(error);
    file = FileHandle(-1, errno);
    return LockedOpen::kCannotOpen;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) || IsNoPlainFile(info.dwFileAttributes) ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return LockedOpen::kNotRegular;
  }
  const int descriptor = DescriptorFor(handle, _O_RDWR);
  file = FileHandle(descriptor, descriptor < 0 ? errno : 0);
  return file.IsOpen() ? LockedOpen::kOpened : LockedOpen::kCannotOpen;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(WideFromUtf8(path).c_str()) != 0; }

// One left by a run that was killed is ours to replace (the caller holds
// the conversion's lock), but only a plain file.
FileHandle PartFile::CreateAfresh(const std::string& path, int& error) {
  const std::wstring wide = WideFromUtf8(path);
  const auto create = [&wide] {
    return Adopted(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                   _O_WRONLY);
  };
  FileHandle file = create();
  if (!file.IsOpen() && file.Error() == EEXIST) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsNoPlainFile(attributes) && DeleteFileW(wide.c_str())) {
      file = create();
    } else {
      error = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EEXIST;
      return file;
    }
  }
  // A device's name ("CON.AVD.part" is the console) opens the device: no
  // archive is written into one.
  if (file.IsOpen() && GetFileType(HandleOf(file.Descriptor())) != FILE_TYPE_DISK) {
    file = FileHandle(-1, EINVAL);
  }
  error = file.IsOpen() ? 0 : file.Error();
  return file;
}

PartFile::Committed PartFile::RenameOver(const std::string& target) {
  const std::wstring wide_target = WideFromUtf8(target);
  const DWORD attributes = GetFileAttributesW(wide_target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && IsNoPlainFile(attributes)) return Committed::kTargetNotRegular;
  if (!MoveFileExW(WideFromUtf8(path_).c_str(), wide_target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailWithLastError();
    error_ = errno;
    return Committed::kNotRenamed;
  }
  return Committed::kCommitted;
}

}  // namespace trh2avd
