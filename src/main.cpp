// trh2avd: converts the installed game into the player's archive.

#include <cstdio>
#include <exception>
#include <string>

#include "common/cp932_text.h"
#include "driver/conversion_run.h"
#include "platform/executable_folder.h"
#include "platform/folder_prompt.h"
#include "platform/key_wait.h"
#include "platform/terminal_console.h"

int main() {
  using namespace trh2avd;
  TerminalConsole console(stdout, stderr, TerminalConsole::LocaleCodeset());
  RunOutcome outcome = RunOutcome::kArchiveFailed;
  try {
    ConversionRun run(console, ExecutableFolder(), [&console](std::string& path) {
      return SelectGameFolder(path, console, stdin);
    });
    outcome = run.Run();
  } catch (const std::exception& error) {
    // Memory ran out (or worse): say so, and end as a failed run does.
    console.WriteNote(std::string("trh2avd: ") + error.what() + "\n");
    console.Write(kArchiveFailedLine);
  }
  WaitForKey(console);
  return ExitStatusFor(outcome);
}
