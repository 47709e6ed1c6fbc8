#include "platform/console_input.h"

#include <io.h>

#include "platform/windows/windows_text.h"

namespace trh2avd {

bool ReadInputLine(std::FILE* in, std::string& line) {
  line.clear();
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
  if (IsConsoleHandle(handle)) {
    // The console's wide characters, whatever its code page: a Japanese
    // folder name typed or pasted arrives whole.
    std::wstring wide;
    wchar_t chunk[256];
    for (;;) {
      DWORD got = 0;
      if (!ReadConsoleW(handle, chunk, static_cast<DWORD>(std::size(chunk)), &got, nullptr) || got == 0) break;
      wide.append(chunk, got);
      if (wide.back() == L'\n') break;
    }
    // "\" becomes "/" (InternalPathFromWide): the answer is a path.
    // The console ends a line with "\r\n"; the program's lines end in "\n".
    if (wide.size() >= 2 && wide[wide.size() - 2] == L'\r' && wide.back() == L'\n') wide.erase(wide.size() - 2, 1);
    line = InternalPathFromWide(wide);
    return !line.empty();
  }
  int c;
  while ((c = std::fgetc(in)) != EOF) {
    // A "\" is never part of a Windows name: it separates, as "/" does inside.
    line += c == '\\' ? '/' : static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

bool IsTerminal(std::FILE* stream) {
  return IsConsoleHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

}  // namespace trh2avd
