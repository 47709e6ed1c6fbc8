#pragma once
// Fitting UTF-8 text into terminal columns: Japanese characters take two.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trh2avd::avdtool {

// The columns `text` takes on a terminal. Wide and fullwidth characters
// count two; so do the symbols whose width depends on the terminal, so that
// a line measured here never takes more than it says.
size_t DisplayWidth(std::string_view text);

// Splits `text` into lines of at most `first_width` columns for the first
// and `width` for the others, between characters (at a space when one is
// near the end of an ASCII stretch). A width of 0 means no limit; every
// line holds at least one character.
std::vector<std::string> WrapColumns(std::string_view text, size_t first_width, size_t width);

}  // namespace trh2avd::avdtool
