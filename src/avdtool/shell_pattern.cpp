/*
 * Matches entry names against shell wildcards by walking the pattern and the name together. It
 * remembers only the last "*" and the name position where that star began. On a mismatch it goes
 * back to just after that star and lets the star take one more byte; with no star the match fails.
 * MatchSet reads one bracket set and reports where it ends.
 */
#include "avdtool/shell_pattern.h"

#include <cstddef>

namespace trh2avd::avdtool {
namespace {

// Matches the set that starts at pattern[at] ("[") against `byte`. Sets
// `next` to the position behind the set; false for `valid` when the set
// has no closing "]" (then "[" stands for itself).
bool MatchSet(std::string_view pattern, size_t at, unsigned char byte, size_t& next, bool& valid) {
  size_t p = at + 1;
  bool negated = false;
  if (p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^')) {
    negated = true;
    ++p;
  }
  bool matched = false;
  bool first = true;
  // The first byte after "[" or "[!" is always a member, so "[]a]" matches "]" or "a".
  while (p < pattern.size() && (first || pattern[p] != ']')) {
    first = false;
    unsigned char low = static_cast<unsigned char>(pattern[p]);
    if (low == '\\' && p + 1 < pattern.size()) low = static_cast<unsigned char>(pattern[++p]);
    ++p;
    unsigned char high = low;
    // A "-" just before "]" is a literal: "[a-]" matches "a" or "-".
    if (p + 1 < pattern.size() && pattern[p] == '-' && pattern[p + 1] != ']') {
      high = static_cast<unsigned char>(pattern[p + 1]);
      if (high == '\\' && p + 2 < pattern.size()) high = static_cast<unsigned char>(pattern[++p + 1]);
      p += 2;
    }
    if (byte >= low && byte <= high) matched = true;
  }
  // The set is valid only if the loop stopped on a "]" and not at the end of the pattern; `next`
  // steps past that "]".
  valid = p < pattern.size();
  next = p + 1;
  return matched != negated;
}

}  // namespace

bool ShellPatternMatches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    const auto byte = static_cast<unsigned char>(name[n]);
    bool step = false;
    size_t next = p + 1;
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        star = p++;
        resume = n;
        continue;
      }
      if (c == '?') {
        step = true;
      } else if (c == '[') {
        bool valid = false;
        const bool in_set = MatchSet(pattern, p, byte, next, valid);
        // An unclosed "[" matches only a literal "[".
        step = valid ? in_set : byte == '[';
        if (!valid) next = p + 1;
      } else if (c == '\\' && p + 1 < pattern.size()) {
        step = static_cast<unsigned char>(pattern[p + 1]) == byte;
        next = p + 2;
      } else {
        step = static_cast<unsigned char>(c) == byte;
      }
    }
    if (step) {
      p = next;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      // For example, "A*C" against "ABC": the star first takes nothing and "C" fails on "B", so
      // the star takes "B" and "C" then matches.
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace trh2avd::avdtool
