#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

namespace trh2avd {

void Console::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (needed > 0) {
    scratch_.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(scratch_.data(), scratch_.size(), format, again);
    scratch_.resize(static_cast<size_t>(needed));
    Write(scratch_);
  }
  va_end(again);
}

}  // namespace trh2avd
