#pragma once
// Text for the tool's listings: the game title, kept in Shift-JIS in the
// header, shown in UTF-8.

#include <span>
#include <string>
#include <string_view>

namespace trh2avd::avdtool {

// The zero-terminated CP932 text in UTF-8; bytes that do not convert are
// shown as \xNN.
std::string Cp932ToUtf8(std::span<const uint8_t> text);

// The text followed by spaces up to `columns` columns, as DisplayWidth
// counts them (none when it is already as wide).
std::string PadToColumns(std::string_view utf8, size_t columns);

}  // namespace trh2avd::avdtool
