#pragma once
// The choice of the game folder in a window, for a run that nobody watches
// at a console (started from a file manager or a desktop icon): the
// desktop's folder chooser on Linux, the shell's folder dialog on Windows.
// Which folder the answer names and whether it is the game's is decided by
// the same checks as a typed answer.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace trh2avd {

enum class DialogAnswer {
  kChosen,     // `folder` holds the path
  kCancelled,  // the user closed or cancelled the window
  kNoDialog,   // nothing could be shown: no chooser installed, or it failed
};

struct DialogChoice {
  DialogAnswer answer = DialogAnswer::kNoDialog;
  std::string folder;
};

// Shows one folder dialog titled with the converter's own title.
using FolderDialog = std::function<DialogChoice()>;

// True with the folder in `path` (ending in "/"), false for a cancel, as
// SelectGameFolder. The console text is that of a folder given on the
// command line: the prompt line with the chosen path, or with nothing after
// a cancel. A folder that is not the game's is explained on the console and
// the dialog shown again. Nothing when no dialog could be shown at all: the
// caller asks as it would without one.
std::optional<bool> SelectGameFolderInDialog(std::string& path, Console& console, const FolderDialog& dialog);

// Whether the process's standard input has nothing to answer the prompt
// with: closed, or a device that is no console (the null device, as
// desktops start programs). A console, a pipe or a file is an answer, even
// an empty one, so scripts that feed the prompt are never shown a window.
bool StandardInputHasNoAnswer();

#ifndef _WIN32
// The same test on the descriptor `fd`.
bool HasNoConsoleInput(int fd);

// Whether a desktop session can show a window: DISPLAY or WAYLAND_DISPLAY
// is set and not empty.
bool InDesktopSession(const char* display, const char* wayland_display);

// Asks with the first desktop chooser installed on `search_path` (a PATH
// value): zenity, else kdialog. It is started without a shell, with its
// arguments as words, its input from /dev/null and its errors discarded;
// its answer is the path it prints on one line. kNoDialog when neither is
// installed, or (with a note on the console) when the chooser could not run
// or ended in a way that is neither an answer nor a cancel.
DialogChoice ChooseFolderOnDesktop(std::string_view title_cp932, const char* search_path, Console& console);
#endif

}  // namespace trh2avd
