#pragma once
// Checks at compile time that a printf format takes exactly the arguments
// given, each of a type its conversion reads: the problem log's reports are
// checked this way against their messages. Only the conversions our
// messages use are known (d i u x X c s, with h hh z ll, flags, a width and
// a precision); any other makes the check fail, so it must be added here
// before a message can use it.

#include <array>
#include <cstddef>
#include <type_traits>

namespace trh2avd {
namespace printf_check {

// What a conversion reads, one bit each.
inline constexpr unsigned kInt = 1;         // %d %i %c
inline constexpr unsigned kUnsigned = 2;    // %u %x %X
inline constexpr unsigned kSize = 4;        // %zu %zx %zd
inline constexpr unsigned kLongLong = 8;    // %lld
inline constexpr unsigned kULongLong = 16;  // %llu %llx
inline constexpr unsigned kString = 32;     // %s

// The conversions an argument of type T may be read by.
template <typename T>
constexpr unsigned ReadableAs() {
  using D = std::decay_t<T>;
  unsigned reads = 0;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) reads |= kString;
  if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) {
    if constexpr (sizeof(D) < sizeof(int)) reads |= kInt | kUnsigned;  // promoted to int
    if constexpr (std::is_same_v<D, int>) reads |= kInt;
    if constexpr (std::is_same_v<D, unsigned>) reads |= kUnsigned;
    if constexpr (std::is_same_v<D, size_t>) reads |= kSize;
    if constexpr (std::is_same_v<D, long long>) reads |= kLongLong;
    if constexpr (std::is_same_v<D, unsigned long long>) reads |= kULongLong;
  }
  return reads;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the conversion at format[at] (just after its '%') reads; 0 for one
// this check does not know. `at` moves past it.
constexpr unsigned NextConversion(const char* format, size_t& at) {
  while (format[at] == '-' || format[at] == '+' || format[at] == ' ' || format[at] == '#' || format[at] == '0') ++at;
  while (IsDigit(format[at])) ++at;
  if (format[at] == '.') {
    ++at;
    while (IsDigit(format[at])) ++at;
  }
  enum { kNone, kShort, kSizeT, kLong2 } length = kNone;
  if (format[at] == 'h') {
    length = kShort;
    ++at;
    if (format[at] == 'h') ++at;
  } else if (format[at] == 'z') {
    length = kSizeT;
    ++at;
  } else if (format[at] == 'l' && format[at + 1] == 'l') {
    length = kLong2;
    at += 2;
  }
  const char conversion = format[at];
  if (conversion == '\0') return 0;
  ++at;
  const bool is_signed = conversion == 'd' || conversion == 'i';
  const bool is_unsigned = conversion == 'u' || conversion == 'x' || conversion == 'X';
  switch (length) {
    case kNone:
      if (is_signed || conversion == 'c') return kInt;
      if (is_unsigned) return kUnsigned;
      if (conversion == 's') return kString;
      return 0;
    case kShort:
      return is_signed ? kInt : is_unsigned ? kUnsigned : 0u;
    case kSizeT:
      return is_signed || is_unsigned ? kSize : 0u;
    case kLong2:
      return is_signed ? kLongLong : is_unsigned ? kULongLong : 0u;
  }
  return 0;
}

// True when `format` reads exactly Args, in order.
template <typename... Args>
constexpr bool FormatTakes(const char* format) {
  constexpr std::array<unsigned, sizeof...(Args) + 1> readable = {ReadableAs<Args>()..., 0};
  size_t argument = 0;
  for (size_t at = 0; format[at] != '\0';) {
    if (format[at++] != '%') continue;
    if (format[at] == '%') {
      ++at;
      continue;
    }
    const unsigned reads = NextConversion(format, at);
    if (reads == 0 || argument == sizeof...(Args) || (readable[argument] & reads) == 0) return false;
    ++argument;
  }
  return argument == sizeof...(Args);
}

}  // namespace printf_check
}  // namespace trh2avd
