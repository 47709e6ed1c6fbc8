#pragma once
// Creating the tool's output files without harm: an existing file is kept
// unless the user forces it, and a link in the way is replaced, never
// followed.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace trh2avd::avdtool {

// Opens `path` as a new file for writing. With `force`, an existing file
// or link of that name is removed first (a folder is not). nullptr, with
// the reason in `error`, when it cannot be created.
std::FILE* CreateOutputFile(const std::string& path, bool force, std::string& error);

// Closes the file, checking that everything reached it; on failure removes
// the partial file and says why.
bool CloseOutputFile(std::FILE* file, const std::string& path, std::string& error);

// Removes a file the tool made (one it could not finish).
void RemoveOutputFile(const std::string& path);

// Writes `bytes` to a new file `path`.
bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool force, std::string& error);

}  // namespace trh2avd::avdtool
