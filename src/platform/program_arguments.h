#pragma once
// The command line as the program's parts take it: UTF-8 arguments.

#include <functional>

namespace trh2avd {

using ProgramMain = std::function<int(int argc, char** argv)>;

#ifdef _WIN32
// Windows gives the command line as wide characters (wmain): whatever the
// system's code page, a Japanese folder name arrives whole. Calls `main`
// with the arguments in UTF-8, every "\" made "/" (paths are kept so
// inside; no Windows name holds a "\"), and returns its status. Standard
// output and error are binary ("\n" stays "\n" in a file or pipe); with
// `utf8_console`, a console shows them as UTF-8 while `main` runs.
int RunWithWideArguments(int argc, wchar_t** argv, const ProgramMain& main, bool utf8_console = false);
#endif

}  // namespace trh2avd
