#include "platform/directory_scan.h"

#include <algorithm>
#include <cerrno>

#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

// Calls `each` with every entry of `folder` but "." and ".."; false, with
// errno set, when the folder cannot be listed or its listing broke off.
template <typename Each>
bool ForEachEntry(const std::string& folder, Each each) {
  std::string pattern = folder.empty() ? "./" : folder;
  if (pattern.back() != '/') pattern += '/';
  pattern += '*';
  WIN32_FIND_DATAW found;
  // The system's wildcard has its own rules (short names, "*.*"); it lists
  // everything, and ours chooses.
  const HANDLE search = FindFirstFileExW(WideFromUtf8(pattern).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return FailWithLastError();
  bool whole = true;
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") each(Utf8FromWide(name), found.dwFileAttributes);
  } while (FindNextFileW(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) whole = FailWithLastError();
  FindClose(search);
  return whole;
}

}  // namespace

std::vector<std::string> ListFiles(std::string_view pattern, int* error) {
  std::vector<std::string> names;
  if (error != nullptr) *error = 0;
  const auto [folder, wildcard] = SplitListingPattern(pattern);
  const bool whole = ForEachEntry(folder, [&](std::string name, DWORD attributes) {
    // Folders are never a game's files; a link to a file is read as the file.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && MatchesWildcard(wildcard, name)) {
      names.push_back(std::move(name));
    }
  });
  if (!whole && error != nullptr && errno != ENOENT) *error = errno;
  std::sort(names.begin(), names.end(), ComesBeforeInListing);
  return names;
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  ForEachEntry(folder, [&](std::string name, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) names.push_back(std::move(name));
  });
  std::sort(names.begin(), names.end(), ComesBeforeInListing);
  return names;
}

}  // namespace trh2avd
