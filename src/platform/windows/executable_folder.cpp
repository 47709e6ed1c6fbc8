/*
 * Gives the running executable's folder as an internal path ending in "/". The buffer doubles
 * while the module name fills it, and "./" comes back when the name cannot be read.
 */
#include "platform/executable_folder.h"

#include <vector>

#include "platform/windows/windows_text.h"

namespace trh2avd {

std::string ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got == 0) return "./";
    if (got < buffer.size()) {
      const std::string path = InternalPathFromWide(std::wstring_view(buffer.data(), got));
      return path.substr(0, path.rfind('/') + 1);
    }
    buffer.resize(buffer.size() * 2);  // cut short: a longer path
  }
}

}  // namespace trh2avd
