// trh2avd: converts the installed game into the player's archive.

#include <cstdio>

#include "driver/conversion_run.h"
#include "platform/executable_folder.h"
#include "platform/folder_prompt.h"
#include "platform/key_wait.h"
#include "platform/terminal_console.h"

int main() {
  using namespace trh2avd;
  TerminalConsole console(stdout, TerminalConsole::LocaleCodeset());
  ConversionRun run(console, ConverterFolder(), [&console](std::string& path) {
    return SelectGameFolder(path, console, stdin);
  });
  const RunOutcome outcome = run.Run();
  return WaitForKey(console, outcome == RunOutcome::kFinished);
}
