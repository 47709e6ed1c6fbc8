#pragma once
// Entry names as file names. An entry name is bytes from the archive and
// never becomes a path: every byte that could leave the output folder, hide
// the file or confuse a terminal is written as %XX, which keeps distinct
// names distinct ('%' itself is escaped too).

#include <string>
#include <string_view>

namespace trh2avd::avdtool {

// '/', '\\', '%', control bytes, bytes of 0x80 and above, the characters
// Windows forbids, a leading '.' and every '.' of a ".." run become %XX;
// an empty name becomes "%00".
std::string SafeFileName(std::string_view entry_name);

}  // namespace trh2avd::avdtool
