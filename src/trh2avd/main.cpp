// trh2avd: converts the installed game into the player's archive.

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "common/cp932_text.h"
#include "common/program_name.h"
#include "driver/conversion_run.h"
#include "driver/run_summary.h"
#include "platform/console_input.h"
#include "platform/executable_folder.h"
#include "platform/folder_dialog.h"
#include "platform/folder_prompt.h"
#include "platform/key_wait.h"
#include "platform/program_arguments.h"
#include "platform/temp_file_guard.h"
#include "platform/terminal_console.h"
#include "trh2avd/command_line.h"

namespace {

using namespace trh2avd;

RunSettings SettingsFor(const CommandLine& line) {
  const std::string converter_folder = ExecutableFolder();
  RunSettings settings;
  settings.archive_path = line.archive_path.empty() ? DefaultArchivePath(converter_folder) : line.archive_path;
  settings.data_folder = line.data_folder.empty() ? converter_folder + "DATA/" : line.data_folder;
  if (settings.data_folder.back() != '/') settings.data_folder += '/';
  settings.archive_path_given = !line.archive_path.empty();
  settings.data_folder_given = !line.data_folder.empty();
  settings.show_progress = !line.quiet;
  // One worker per core unless told otherwise.
  settings.jobs = line.jobs != 0 ? line.jobs : std::max(std::thread::hardware_concurrency(), 1u);
  return settings;
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (const auto status = ParseCommandLine(argc, argv, line)) return *status;
  if (const auto status = CheckCommandLinePlaces(line)) return *status;

  const std::string codeset =
      TerminalConsole::DisplayCodeset(TerminalConsole::LocaleCodeset(), IsTerminal(stdout));
  TerminalConsole console(stdout, stderr, codeset);
  // A file size limit makes a write fail with its reason instead of
  // ending the process; the temporary files go when the run is cut short.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  RemoveTempFilesOnSignals();

  const bool prompt = !line.game_folder.has_value();
  // Started from a desktop with nobody at a console: the question in a window.
  const bool in_window = prompt && AskInFolderDialog();
  const auto choose_folder = [&](std::string& path) {
    if (!prompt) return UseGivenGameFolder(path, console, *line.game_folder);
    if (in_window) {
      const auto chosen =
          SelectGameFolderInDialog(path, console, [&](std::string& chosen_path) {
            return ChooseFolderInDialog(chosen_path, console);
          });
      if (chosen.has_value()) return *chosen;
    }
    return SelectGameFolder(path, console, stdin, IsTerminal(stdin));
  };
  RunOutcome outcome = RunOutcome::kArchiveFailed;  // what an escaping error makes of the run
  bool ran = false;
  try {
    ConversionRun run(console, SettingsFor(line), choose_folder);
    outcome = run.Run();
    ran = true;
    if (!line.quiet && outcome != RunOutcome::kCancelled) WriteSummary(console, run, outcome, run.ChosenGameFolder());
  } catch (const std::exception& error) {
    // Memory ran out (or worse): say so, and end as a failed run does.
    console.WriteNote(std::string(kProgramPrefix) + error.what() + "\n");
    if (!ran) console.Write(OutcomeLine(outcome));  // once the run has ended, its line is out
  }
  WaitForKey(console, prompt);
  return ExitStatusFor(outcome);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return trh2avd::RunWithWideArguments(argc, argv, Main); }
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
