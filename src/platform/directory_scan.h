#pragma once
// How every stage finds its input files: a folder and a wildcard in, plain
// file names out, in the order the game's original file system lists them.

#include <string>
#include <string_view>
#include <vector>

namespace trh2avd {

// Lists the plain files that `pattern` matches: a folder path ending in
// "/" followed by a wildcard ("*" any run, "?" one character, letters
// without regard to case, "*.*" every name). Names come without folder, in
// the listing order below; a folder that does not exist lists nothing.
// `error`, when given, gets 0, or the errno of a folder that exists but
// cannot be listed (the names listed before a listing broke off are kept).
std::vector<std::string> ListFiles(std::string_view pattern, int* error = nullptr);

// The names of the folders in `folder` (links to folders too), in the
// listing order; nothing when it cannot be listed.
std::vector<std::string> ListSubfolders(const std::string& folder);

// A listing pattern cut at its last "/": the folder, with that "/" ("" when
// there is none), and the wildcard after it (a view into `pattern`).
struct ListingPattern {
  std::string folder;
  std::string_view wildcard;
};
ListingPattern SplitListingPattern(std::string_view pattern);

// Wildcard match without regard to ASCII case, with the rule that a pattern
// ending in ".*" also matches names that have no dot at all.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The listing order: names with a-z upper-cased, compared as unsigned bytes;
// names equal that way by their raw bytes.
bool ComesBeforeInListing(const std::string& a, const std::string& b);

}  // namespace trh2avd
