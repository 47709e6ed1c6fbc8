#pragma once
// The desktop's own folder chooser, for a run that has nobody at a console
// to ask (started by a double-click, from a file manager or a desktop
// icon): the shell's folder dialog on Windows, zenity or kdialog on Linux.
// Whether the folder chosen is the game's is decided by the same checks as
// a typed answer (SelectGameFolderInDialog, platform/folder_prompt.h).

#include <string>
#include <string_view>

#include "platform/console.h"

namespace trh2avd {

enum class FolderDialogResult {
  kChosen,       // `path` holds the folder
  kCancelled,    // the user closed the dialog
  kUnavailable,  // no dialog can be shown here, or it failed
};

// Whether the folder is to be asked in a dialog rather than on standard
// input, when no folder was given: standard input has nothing to answer
// with, and a desktop can show a window. A console, a pipe or a file is an
// answer, even an empty one, so scripts that feed the prompt never meet a
// window. Linux: standard input is closed or a device that is no terminal
// (/dev/null, as desktops start programs), and DISPLAY or WAYLAND_DISPLAY is
// set. Windows: see windows/folder_dialog.cpp.
bool AskInFolderDialog();

// Shows the chooser titled 「ゲームフォルダの選択」 and waits for the user.
// A failure to show it is said in a note on `console` (except, on Linux, no
// chooser installed at all).
FolderDialogResult ChooseFolderInDialog(std::string& path, Console& console);

#ifndef _WIN32
// AskInFolderDialog's two tests: standard input open as `fd`, and the
// values of DISPLAY and WAYLAND_DISPLAY.
bool HasNoConsoleInput(int fd);
bool InDesktopSession(const char* display, const char* wayland_display);

// ChooseFolderInDialog with the first chooser installed on `search_path` (a
// PATH value): zenity, else kdialog. It is started without a shell, with its
// arguments as words, its input from /dev/null and its errors discarded;
// its answer is the path it prints on one line, taken as it is.
FolderDialogResult ChooseFolderOnDesktop(std::string& path, std::string_view title_cp932, const char* search_path,
                                         Console& console);
#endif

}  // namespace trh2avd
