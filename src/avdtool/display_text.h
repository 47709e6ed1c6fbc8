#pragma once
// Text for the tool's listings: the game title, kept in Shift-JIS in the
// header, shown in UTF-8.

#include <span>
#include <string>

namespace trh2avd::avdtool {

// The zero-terminated CP932 text in UTF-8; bytes that do not convert are
// shown as \xNN.
std::string Cp932ToUtf8(std::span<const uint8_t> text);

}  // namespace trh2avd::avdtool
