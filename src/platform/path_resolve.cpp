#include "platform/path_resolve.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "common/text.h"

namespace trh2avd {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The first entry of the folder (in name order, so the choice is the same on
// every machine) that equals the component without regard to case.
bool FindCaseVariant(const std::string& folder, const std::string& component, std::string& found) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (EqualsIgnoringAsciiCase(name, component) && (!any || name < found)) {
      found = name;
      any = true;
    }
  }
  return any;
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path) {
  // "file/" names no folder, yet something is there.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  struct stat info;
  return stat(bare.c_str(), &info) == 0;
}

bool IsWritableFolder(const std::string& path) { return IsFolder(path) && access(path.c_str(), W_OK | X_OK) == 0; }

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::string ResolvePathCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    // Empty components (a doubled "/") and dot entries pass as written.
    if (!component.empty() && component != "." && component != "..") {
      std::string candidate = resolved + component;
      std::string variant;
      if (!Exists(candidate) && FindCaseVariant(resolved, component, variant)) {
        candidate = resolved + variant;
      }
      resolved = std::move(candidate);
    } else {
      resolved += component;
    }
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

}  // namespace trh2avd
