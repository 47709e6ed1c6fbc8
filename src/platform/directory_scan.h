#pragma once
// The one directory scan that every stage walks its input files with: a
// folder and a wildcard in, plain file names out, one at a time, in the
// order the game's original file system lists them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trh2avd {

class DirectoryScan {
 public:
  // pattern: a folder path ending in "/" followed by a wildcard ("*" any run,
  // "?" one character, letters without regard to case, "*.*" every name).
  // Starting a scan ends the one before it. False when nothing matches or the
  // folder does not exist; otherwise the name is in FoundName().
  bool FindFirstName(std::string_view pattern);
  // The next name of the open scan; false (and the scan closed) when there
  // is none or no scan is open.
  bool FindNextName();
  // The name returned last, without folder; empty after a false result.
  const std::string& FoundName() const { return found_name_; }

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
  bool open_ = false;
  std::string found_name_;
};

// Wildcard match without regard to ASCII case, with the rule that a pattern
// ending in ".*" also matches names that have no dot at all.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The listing order: names with a-z upper-cased, compared as unsigned bytes;
// names equal that way by their raw bytes.
bool ComesBeforeInListing(const std::string& a, const std::string& b);

}  // namespace trh2avd
