#include "platform/directory_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/path_resolve.h"

namespace trh2avd {
namespace {

// Folders and devices are never a game's files. A name that cannot even be
// looked at (a dangling link, no search permission) is listed all the same,
// so that opening it fails aloud instead of the file vanishing in silence.
bool MayBeAFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return true;
  return S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> ListFiles(std::string_view pattern, int* error) {
  std::vector<std::string> names;
  if (error != nullptr) *error = 0;
  const auto [folder, wildcard] = SplitListingPattern(pattern);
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

std::vector<std::string> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return names;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && IsFolder(prefix + name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ComesBeforeInListing);
  return names;
}

}  // namespace trh2avd
