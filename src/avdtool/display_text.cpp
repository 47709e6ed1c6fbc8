#include "avdtool/display_text.h"

#include <iconv.h>

#include <algorithm>

#include "archive/archive_reader.h"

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

namespace {

bool IsWide(uint32_t code) {
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6);
}

}  // namespace

size_t DisplayColumns(std::string_view utf8) {
  size_t columns = 0;
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length && at + i < utf8.size(); ++i) code = (code << 6) | (utf8[at + i] & 0x3F);
    columns += IsWide(code) ? 2 : 1;
    at += length;
  }
  return columns;
}

std::string PadToColumns(std::string_view utf8, size_t columns) {
  std::string padded(utf8);
  const size_t taken = DisplayColumns(utf8);
  if (taken < columns) padded.append(columns - taken, ' ');
  return padded;
}

}  // namespace trh2avd::avdtool
