/*
 * Supplies the text composition every Console shares: printf-style formatting into a reused
 * buffer, and cutting CP932 text to a column count without splitting a character.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

namespace trh2avd {

void FormatInto(std::string& out, const char* format, va_list args) {
  va_list again;
  // Each vsnprintf call uses up its va_list, so the second call needs a copy of its own.
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  // One byte more for the null that vsnprintf writes; if formatting fails or yields nothing, the
  // result is empty.
  out.resize(needed > 0 ? static_cast<size_t>(needed) + 1 : 1);
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  out.resize(needed > 0 ? static_cast<size_t>(needed) : 0);
}

size_t Cp932FittingLength(std::string_view cp932, size_t columns) {
  size_t length = 0;
  while (length < cp932.size()) {
    const auto lead = static_cast<unsigned char>(cp932[length]);
    const bool double_byte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    // A lead byte that is the last byte counts as one column.
    const size_t step = double_byte && length + 1 < cp932.size() ? 2 : 1;
    if (length + step > columns) break;
    length += step;
  }
  return length;
}

void Console::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(scratch_, format, args);
  va_end(args);
  if (!scratch_.empty()) Write(scratch_);
}

}  // namespace trh2avd
