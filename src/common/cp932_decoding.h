#pragma once
// CP932 (Shift-JIS) text decoded to UTF-8 through the system's own tables:
// the C library's iconv on Linux, code page 932 on Windows.

#include <string>
#include <string_view>

namespace trh2avd {

// Appends the UTF-8 of `cp932` to `utf8`; false, with `utf8` as it was, when
// any byte of it stands for no character.
bool AppendCp932AsUtf8(std::string_view cp932, std::string& utf8);

}  // namespace trh2avd
