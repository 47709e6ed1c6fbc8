/*
 * Turns an entry name into a file name by writing certain bytes as %XX. These are control and
 * non-ASCII bytes, path and wildcard characters, the percent sign, and a dot that starts the name
 * or stands next to another dot.
 */
#include "avdtool/safe_file_name.h"

#include <cstdio>

namespace trh2avd::avdtool {
namespace {

bool NeedsEscape(std::string_view name, size_t at) {
  const auto byte = static_cast<unsigned char>(name[at]);
  if (byte < 0x20 || byte >= 0x7F) return true;
  if (std::string_view("/\\%:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos) return true;
  if (byte == '.') {
    const bool dot_before = at > 0 && name[at - 1] == '.';
    const bool dot_after = at + 1 < name.size() && name[at + 1] == '.';
    return at == 0 || dot_before || dot_after;
  }
  return false;
}

}  // namespace

std::string SafeFileName(std::string_view entry_name) {
  // An empty name becomes "%00", so the file name is never empty.
  if (entry_name.empty()) return "%00";
  std::string safe;
  for (size_t i = 0; i < entry_name.size(); ++i) {
    if (NeedsEscape(entry_name, i)) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(entry_name[i]));
      safe += escape;
    } else {
      safe += entry_name[i];
    }
  }
  return safe;
}

}  // namespace trh2avd::avdtool
