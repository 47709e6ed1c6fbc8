/*
 * Decodes CP932 bytes to UTF-8 through iconv in a single call and appends the result only when the
 * whole input converted.
 */
#include "common/cp932_decoding.h"

#include <iconv.h>

namespace trh2avd {

bool AppendCp932AsUtf8(std::string_view cp932, std::string& utf8) {
  if (cp932.empty()) return true;
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // iconv advances a non-const input pointer, so the view is copied into a string it may move
  // through.
  std::string in(cp932);
  std::string out(cp932.size() * 4 + 4, '\0');  // a CP932 character takes at most 4 UTF-8 bytes
  char* in_at = in.data();
  size_t in_left = in.size();
  char* out_at = out.data();
  size_t out_left = out.size();
  const size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  // On failure or a partial conversion nothing has been appended yet, so `utf8` is left as it was.
  if (result == static_cast<size_t>(-1) || in_left != 0) return false;
  utf8.append(out.data(), out.size() - out_left);
  return true;
}

}  // namespace trh2avd
