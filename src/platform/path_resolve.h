#pragma once
// The game's files were made on a file system that ignores letter case, and
// its scripts name files in any case. This maps a path onto the names that
// really exist on disk, one component at a time.

#include <string>

namespace trh2avd {

// Returns the path with every component that does not exist as written
// replaced by an existing entry of the same name without regard to ASCII
// case. Components that match nothing are kept as written, so opening the
// result fails as it would have failed before.
std::string ResolvePathCase(const std::string& path);

// True when the path (as written) names a folder.
bool IsFolder(const std::string& path);
// True when something (a file, a folder, ...) is there, following links.
bool PathExists(const std::string& path);
// True when the folder exists and this process may create files in it.
bool IsWritableFolder(const std::string& path);

// Compares without regard to ASCII case only (bytes 0x80 and above exactly).
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

}  // namespace trh2avd
