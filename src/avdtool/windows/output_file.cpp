#include "avdtool/output_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace trh2avd::avdtool {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int length = static_cast<int>(utf8.size());
  const int wide_length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_length > 0 ? wide_length : 0), L'\0');
  if (wide_length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wide_length);
  return wide;
}

// The reasons as Linux gives them, for the errors a user can act on.
std::string ReasonFor(DWORD error) {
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
  const std::wstring wide = Wide(path);
  const DWORD existing = GetFileAttributesW(wide.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES) {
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
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  std::FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
  if (file == nullptr) {
    error = path + ": cannot create: " + std::strerror(errno);
    if (descriptor >= 0) {
      _close(descriptor);
    } else {
      CloseHandle(handle);
    }
    DeleteFileW(wide.c_str());
  }
  return file;
}

bool CloseOutputFile(std::FILE* file, const std::string& path, std::string& error) {
  const bool ok = std::ferror(file) == 0 && std::fflush(file) == 0;
  const int saved = errno;
  if (std::fclose(file) != 0 || !ok) {
    error = path + ": cannot write: " + std::strerror(ok ? errno : saved);
    DeleteFileW(Wide(path).c_str());
    return false;
  }
  return true;
}

void RemoveOutputFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool force, std::string& error) {
  std::FILE* file = CreateOutputFile(path, force, error);
  if (file == nullptr) return false;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  return CloseOutputFile(file, path, error);
}

}  // namespace trh2avd::avdtool
