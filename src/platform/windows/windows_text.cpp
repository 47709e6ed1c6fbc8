/*
 * Converts text between the program's UTF-8 and the system's UTF-16, turns Windows error codes
 * into errno values, and tells a console handle from a file or pipe. Each conversion calls the
 * system twice: once with no buffer to learn the length, then again to fill a string of exactly
 * that length.
 */
#include "platform/windows/windows_text.h"

#include <cerrno>
#include <climits>

namespace trh2avd {

std::wstring WideFromUtf8(std::string_view utf8) {
  // The system's calls take an int length, so input that is empty or too long for one gives an
  // empty result.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int length = static_cast<int>(utf8.size());
  // The explicit length means no terminator is counted, so the string holds only the converted
  // characters; a failed sizing gives 0 and an empty result.
  const int wide_length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_length > 0 ? wide_length : 0), L'\0');
  if (wide_length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wide_length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  // One UTF-16 unit becomes at most three UTF-8 bytes, so this bound keeps the UTF-8 length within
  // an int.
  if (wide.empty() || wide.size() > INT_MAX / 4) return {};
  const int length = static_cast<int>(wide.size());
  const int utf8_length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(utf8_length > 0 ? utf8_length : 0), '\0');
  if (utf8_length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8_length, nullptr, nullptr);
  return utf8;
}

std::string InternalPathFromWide(std::wstring_view wide) {
  std::string path = Utf8FromWide(wide);
  // No byte of a multibyte UTF-8 sequence equals '\\', so replacing bytes cannot split a
  // character: "C:\a\b" becomes "C:/a/b".
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

void SetErrnoFromWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      errno = EACCES;
      break;
    case ERROR_WRITE_PROTECT:
      errno = EROFS;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EBUSY;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      errno = ENAMETOOLONG;
      break;
    case ERROR_FILE_TOO_LARGE:
      errno = EFBIG;
      break;
    case ERROR_CANT_RESOLVE_FILENAME:
      errno = ELOOP;
      break;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      errno = EPIPE;
      break;
    case ERROR_DIR_NOT_EMPTY:
      errno = ENOTEMPTY;
      break;
    // Any code not listed above becomes EIO.
    default:
      errno = EIO;
      break;
  }
}

bool FailWithLastError() {
  SetErrnoFromWindowsError(GetLastError());
  return false;
}

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console, and an absent standard handle can be null or
  // INVALID_HANDLE_VALUE.
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace trh2avd
