/*
 * Creates and removes output files on Windows. CreateOutputFile refuses a real folder, and refuses
 * an existing path unless `force` is set. Otherwise it deletes the existing file or link itself,
 * then creates the file with CREATE_NEW and wraps the handle in a C FILE* for binary writing.
 * Errors are returned as the path plus a reason, worded as Linux words them where a mapping
 * exists.
 */
#include "avdtool/output_file.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/windows_text.h"

namespace trh2avd::avdtool {
namespace {

// The reasons as Linux gives them, for the errors a user can act on.
std::string ReasonFor(DWORD error) {
  // Codes not listed here are shown by number.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
      return std::strerror(EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::strerror(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    default:
      return "Windows error " + std::to_string(error);
  }
}

}  // namespace

std::FILE* CreateOutputFile(const std::string& path, bool force, std::string& error) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD existing = GetFileAttributesW(wide.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES) {
    // A directory that is also a reparse point is a link, not a folder, so it is not refused here;
    // RemoveDirectoryW then removes the link itself.
    if ((existing & FILE_ATTRIBUTE_DIRECTORY) != 0 && (existing & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      error = path + ": is a folder";
      return nullptr;
    }
    if (!force) {
      error = path + ": exists (--force overwrites it)";
      return nullptr;
    }
    // A link goes as itself (never its target).
    const bool removed = (existing & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(wide.c_str())
                                                                     : DeleteFileW(wide.c_str());
    if (!removed) {
      error = path + ": cannot replace: " + ReasonFor(GetLastError());
      return nullptr;
    }
  }
  // CREATE_NEW: a file or link that appeared meanwhile is never written through.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = path + ": cannot create: " + ReasonFor(GetLastError());
    return nullptr;
  }
  // After a successful _open_osfhandle the descriptor owns the handle. That is why cleanup closes
  // the descriptor if one exists, and the raw handle only otherwise.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  std::FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
  if (file == nullptr) {
    error = path + ": cannot create: " + std::strerror(errno);
    if (descriptor >= 0) {
      _close(descriptor);
    } else {
      CloseHandle(handle);
    }
    // The empty file just created is deleted, so a failure leaves nothing behind.
    DeleteFileW(wide.c_str());
  }
  return file;
}

// Failure to delete is not reported.
void RemoveOutputFile(const std::string& path) { DeleteFileW(WideFromUtf8(path).c_str()); }

}  // namespace trh2avd::avdtool
