#include "platform/path_resolve.h"

#include "common/text.h"
#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

DWORD AttributesOf(const std::string& path) {
  // "folder/" names the folder itself.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/' && bare[bare.size() - 2] != ':') bare.pop_back();
  return GetFileAttributesW(WideFromUtf8(bare).c_str());
}

}  // namespace

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool IsWritableFolder(const std::string& path) {
  if (!IsFolder(path)) return false;
  // Windows decides by access lists that no attribute shows: only creating
  // a file tells. The probe goes when its handle closes.
  std::string probe = path;
  if (probe.back() != '/') probe += '/';
  probe += "trh2avd-write-probe-" + std::to_string(GetCurrentProcessId()) + ".tmp";
  const HANDLE file = CreateFileW(WideFromUtf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Windows' file systems already find names without regard to case.
std::string ResolvePathCase(const std::string& path) { return path; }

}  // namespace trh2avd
