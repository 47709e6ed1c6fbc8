#pragma once
// Small text helpers shared by every stage that forms or compares names.

#include <string>
#include <string_view>

namespace trh2avd {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// Upper-cases ASCII a-z only; bytes of 0x80 and above never change.
inline void StrUpper(std::string& text) {
  for (char& c : text) c = AsciiUpper(c);
}

inline std::string StrUpperCopy(std::string_view text) {
  std::string copy(text);
  StrUpper(copy);
  return copy;
}

// Cuts the text at its first "." (the name without any extension).
inline void StripExtension(std::string& text) {
  const auto dot = text.find('.');
  if (dot != std::string::npos) text.resize(dot);
}

// The part after the last "/" (the whole text when there is none).
inline std::string_view LastPathComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace trh2avd
