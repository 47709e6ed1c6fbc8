#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

namespace trh2avd {

void FormatInto(std::string& out, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  out.resize(needed > 0 ? static_cast<size_t>(needed) + 1 : 1);
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  out.resize(needed > 0 ? static_cast<size_t>(needed) : 0);
}

void Console::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(scratch_, format, args);
  va_end(args);
  if (!scratch_.empty()) Write(scratch_);
}

}  // namespace trh2avd
