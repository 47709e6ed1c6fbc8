/*
 * Shows CP932 text in UTF-8, escaping it when it does not convert, and pads UTF-8 text to a column
 * count.
 */
#include "avdtool/display_text.h"

#include <algorithm>

#include "archive/archive_reader.h"
#include "avdtool/text_columns.h"
#include "common/cp932_decoding.h"

namespace trh2avd::avdtool {

std::string Cp932ToUtf8(std::span<const uint8_t> text) {
  // The text ends at its first zero byte, or at the span's end when there is none.
  const auto end = std::find(text.begin(), text.end(), uint8_t{0});
  std::string in(text.begin(), end);
  std::string out;
  if (!AppendCp932AsUtf8(in, out)) return EscapedEntryName(in);
  return out;
}

std::string PadToColumns(std::string_view utf8, size_t columns) {
  std::string padded(utf8);
  const size_t taken = DisplayWidth(utf8);
  if (taken < columns) padded.append(columns - taken, ' ');
  return padded;
}

}  // namespace trh2avd::avdtool
