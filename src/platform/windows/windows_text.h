#pragma once
// What every Windows file of the platform layer shares: paths are UTF-8
// inside the program, with "/" between components, and wide (UTF-16) only
// at the system's calls; the system's error codes become errno values, so
// messages give the same reasons as on Linux.

#include <windows.h>

#include <string>
#include <string_view>

namespace trh2avd {

// UTF-16 of a UTF-8 text, for the system's wide calls.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-8 of a UTF-16 text from the system.
std::string Utf8FromWide(std::wstring_view wide);

// A path as the program keeps it: UTF-8 with "/" between components.
std::string InternalPathFromWide(std::wstring_view wide);

// Sets errno to the nearest value for a Windows error code.
void SetErrnoFromWindowsError(DWORD error);
// The same for GetLastError(); returns false, so a failure path can end in it.
bool FailWithLastError();

// True for a console (not a file or pipe).
bool IsConsoleHandle(HANDLE handle);

}  // namespace trh2avd
