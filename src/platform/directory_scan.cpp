#include "platform/directory_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/text.h"
#include "platform/path_resolve.h"

namespace trh2avd {
namespace {

unsigned char FoldCase(char c) { return static_cast<unsigned char>(AsciiUpper(c)); }

bool MatchPlain(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Folders and devices are never a game's files. A name that cannot even be
// looked at (a dangling link, no search permission) is listed all the same,
// so that opening it fails aloud instead of the file vanishing in silence.
bool MayBeAFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return true;
  return S_ISREG(info.st_mode);
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (MatchPlain(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         MatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

bool ComesBeforeInListing(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // equal without case: raw bytes decide (std::string compares as unsigned)
}

std::vector<std::string> ListFiles(std::string_view pattern, int* error) {
  std::vector<std::string> names;
  if (error != nullptr) *error = 0;
  const size_t slash = pattern.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "" : pattern.substr(0, slash + 1));
  const std::string_view wildcard = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  const std::string resolved = ResolvePathCase(folder);

  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(resolved.empty() ? "." : resolved.c_str()), closedir);
  if (!dir) {
    if (error != nullptr && errno != ENOENT && errno != ENOTDIR) *error = errno;
    return names;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0 && error != nullptr) *error = errno;  // the listing broke off
      break;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchesWildcard(wildcard, name) || !MayBeAFile(resolved + name)) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), ComesBeforeInListing);
  return names;
}

}  // namespace trh2avd
