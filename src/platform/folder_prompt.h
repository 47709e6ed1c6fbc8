#pragma once
// The choice of the game folder: a prompt on the console, answered with a
// path on one line (typed, pasted, or dropped onto the terminal), or a
// folder given on the command line.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/folder_dialog.h"

namespace trh2avd {

// True with the folder in `path`, ending in "/". False with `path` empty on
// an empty answer, end of input, or a path that is no game folder. When
// `ask_again` (a person at a terminal), a path that is no game folder is
// explained and the prompt asked again.
bool SelectGameFolder(std::string& path, Console& console, std::FILE* in, bool ask_again);

// The same for a folder given beforehand: the prompt line shows it.
bool UseGivenGameFolder(std::string& path, Console& console, const std::string& given);

// The same with the folder chosen in a dialog (ChooseFolderInDialog, or a
// stand-in). The console text is that of a folder given on the command
// line: the prompt line with the chosen path, or with nothing after a
// cancel. A folder that is not the game's is explained on the console and
// the dialog shown again (a person is at it, as at a terminal). Nothing when
// no dialog could be shown: the caller asks as it would without one.
using FolderDialog = std::function<FolderDialogResult(std::string& path)>;
std::optional<bool> SelectGameFolderInDialog(std::string& path, Console& console, const FolderDialog& dialog);

// The answer as a path: trailing CR/LF gone, one pair of surrounding quotes
// gone, a leading "~" expanded to `home`.
std::string CleanFolderAnswer(std::string answer, const char* home);

// The answer as the folder the user meant. Terminals paste a dragged folder
// quoted, escaped or with blanks around it, so the first of these that names
// a folder is taken: the answer as typed; without the blanks around it; then
// also without one pair of matching quotes; then also with shell backslash
// escapes undone ("my\ game"). When none does, CleanFolderAnswer's path.
std::string FolderFromAnswer(const std::string& answer, const char* home);

enum class FolderCheck { kGameFolder, kNoSuchFolder, kNotAFolder, kNotTheGame };

// Checks a path as a game folder: one that holds at least one of MES, CHAR,
// CG or SHADOW, in any letter case.
FolderCheck CheckGameFolder(const std::string& path);

}  // namespace trh2avd
