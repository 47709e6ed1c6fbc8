#include "avdtool/output_file.h"

#include <cerrno>
#include <cstring>

// Finishing an output file, the same on every system: the file is checked
// on closing, and one that did not reach the disk whole is removed.
// Creating and removing are each system's own (output_file.cpp and its
// windows/ twin).

namespace trh2avd::avdtool {

bool CloseOutputFile(std::FILE* file, const std::string& path, std::string& error) {
  const bool ok = std::ferror(file) == 0 && std::fflush(file) == 0;
  const int saved = errno;
  if (std::fclose(file) != 0 || !ok) {
    error = path + ": cannot write: " + std::strerror(ok ? errno : saved);
    RemoveOutputFile(path);
    return false;
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool force, std::string& error) {
  std::FILE* file = CreateOutputFile(path, force, error);
  if (file == nullptr) return false;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  return CloseOutputFile(file, path, error);
}

}  // namespace trh2avd::avdtool
