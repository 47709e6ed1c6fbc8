#include "avdtool/display_text.h"

#include <iconv.h>

#include <algorithm>

#include "archive/archive_reader.h"
#include "avdtool/text_columns.h"

namespace trh2avd::avdtool {

std::string Cp932ToUtf8(std::span<const uint8_t> text) {
  const auto end = std::find(text.begin(), text.end(), uint8_t{0});
  std::string in(text.begin(), end);
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return EscapedEntryName(in);
  std::string out(in.size() * 4 + 4, '\0');
  char* in_at = in.data();
  size_t in_left = in.size();
  char* out_at = out.data();
  size_t out_left = out.size();
  const size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) return EscapedEntryName(in);
  out.resize(out.size() - out_left);
  return out;
}

std::string PadToColumns(std::string_view utf8, size_t columns) {
  std::string padded(utf8);
  const size_t taken = DisplayWidth(utf8);
  if (taken < columns) padded.append(columns - taken, ' ');
  return padded;
}

}  // namespace trh2avd::avdtool
