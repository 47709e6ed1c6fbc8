#include "platform/program_arguments.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows/windows_text.h"

namespace trh2avd {

int RunWithWideArguments(int argc, wchar_t** argv, const ProgramMain& main, bool utf8_console) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The console's code page is the console's, shared with the shell that
  // started us: it is given back as it was.
  const UINT code_page = GetConsoleOutputCP();
  if (utf8_console && code_page != 0) SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(InternalPathFromWide(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const int status = main(argc, pointers.data());
  std::fflush(stdout);
  std::fflush(stderr);
  if (utf8_console && code_page != 0) SetConsoleOutputCP(code_page);
  return status;
}

}  // namespace trh2avd
