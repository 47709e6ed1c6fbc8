/*
 * Decodes CP932 to UTF-8 on Windows in two steps through UTF-16. Each step first asks for its size
 * with a null buffer and then converts into a buffer of that size. `utf8` grows only after both
 * sizes are known to be positive.
 */
#include "common/cp932_decoding.h"

#include <windows.h>

#include <climits>

namespace trh2avd {

bool AppendCp932AsUtf8(std::string_view cp932, std::string& utf8) {
  if (cp932.empty()) return true;
  // Longer input fails outright rather than being cut down to the int length the API takes.
  if (cp932.size() > INT_MAX / 4) return false;
  const int length = static_cast<int>(cp932.size());
  // Strict: a byte that stands for nothing fails the whole text, as iconv does.
  const int wide_length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), length, nullptr, 0);
  // A size of zero or less means an invalid byte under MB_ERR_INVALID_CHARS or another failure;
  // `utf8` is still untouched.
  if (wide_length <= 0) return false;
  std::wstring wide(static_cast<size_t>(wide_length), L'\0');
  MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), length, wide.data(), wide_length);
  const int utf8_length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  if (utf8_length <= 0) return false;
  const size_t start = utf8.size();
  // Resizing keeps the earlier content, and the second call then writes over the new zero bytes
  // from `start` onward.
  utf8.resize(start + static_cast<size_t>(utf8_length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, utf8.data() + start, utf8_length, nullptr, nullptr);
  return true;
}

}  // namespace trh2avd
