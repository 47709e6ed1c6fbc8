#pragma once
// The choice of the game folder: a prompt on the console, answered with a
// path on one line (typed, pasted, or dropped onto the terminal).

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace trh2avd {

// True with the folder in `path`, ending in "/". False with `path` empty on
// an empty answer, end of input, or a path that is no existing folder.
bool SelectGameFolder(std::string& path, Console& console, std::FILE* in);

// The answer as a path: trailing CR/LF gone, one pair of surrounding quotes
// gone, a leading "~" expanded to `home`.
std::string CleanFolderAnswer(std::string answer, const char* home);

}  // namespace trh2avd
