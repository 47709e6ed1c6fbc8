#pragma once
// The console text as a Windows console shows it. The text is composed in
// CP932, but the paths in it are kept in UTF-8 (as every path inside the
// program is): a run of UTF-8 characters between ASCII bytes is shown as
// the path it is, the rest as CP932. A byte that stands for nothing is
// shown as "?" and takes no byte after it along (a line feed stays a line
// feed).

#include <string>
#include <string_view>

namespace trh2avd {

// Replaces `wide` with the UTF-16 of `text`.
void ConsoleTextToWide(std::string_view text, std::wstring& wide);

}  // namespace trh2avd
