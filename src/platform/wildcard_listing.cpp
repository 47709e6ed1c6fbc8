#include "platform/directory_scan.h"

#include <algorithm>

#include "common/text.h"

// The parts of listing a folder that are the same on every system: which
// names a wildcard takes, and the order they come in.

namespace trh2avd {
namespace {

unsigned char FoldCase(char c) { return static_cast<unsigned char>(AsciiUpper(c)); }

bool MatchPlain(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (MatchPlain(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         MatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

ListingPattern SplitListingPattern(std::string_view pattern) {
  const size_t slash = pattern.rfind('/');
  if (slash == std::string_view::npos) return {"", pattern};
  return {std::string(pattern.substr(0, slash + 1)), pattern.substr(slash + 1)};
}

bool ComesBeforeInListing(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // equal without case: raw bytes decide (std::string compares as unsigned)
}

}  // namespace trh2avd
