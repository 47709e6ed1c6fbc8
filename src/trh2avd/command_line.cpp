/*
 * Reads the converter's arguments with CLI11 into a CommandLine, then checks the places they name
 * before any conversion starts. Each function returns nullopt to let the run go on, or the exit
 * status to end with. CheckCommandLinePlaces also completes an --output that names a folder with
 * kArchiveName, so later steps always get a file path.
 */
#include "trh2avd/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "driver/conversion_run.h"
#include "platform/path_resolve.h"

namespace trh2avd {
namespace {

// Every line of the help fits a terminal of 80 columns.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  the archive was written and holds every picture and data file found\n"
    "  1  no archive was written (cancelled, not the game's folder, a script could\n"
    "     not be translated, the archive could not be written); an earlier archive\n"
    "     is untouched\n"
    "  2  bad command line\n"
    "  3  the archive was written, but it lacks files found, a scenario or the\n"
    "     player's data (see the summary)\n"
    "  128 + N  ended by signal N: 130 Ctrl-C, 143 SIGTERM, 129 the terminal\n"
    "           closed, 141 the output closed; the temporary files are removed\n";

constexpr size_t kHelpColumn = 22;

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& line) {
  CLI::App app("Converts the installed game into ZOD298.AVD, the archive the player\n"
               "runs the game from. Without GAME_FOLDER it asks for the folder.",
               "trh2avd");
  app.footer(kExitStatuses);
  // Options start with "-" on every system: on Windows "/" starts a path
  // (a share, "//server/game"), never an option.
  app.allow_windows_style_options(false);
  app.get_formatter()->column_width(kHelpColumn);
  app.set_version_flag("-V,--version", std::string("trh2avd ") + kVersion);
  std::string game_folder;
  app.add_option("GAME_FOLDER", game_folder, "the game's installation folder")->type_name("");
  app.add_option("-o,--output", line.archive_path,
                 "the archive to write, or a folder to write ZOD298.AVD in\n(default: ZOD298.AVD beside trh2avd)")
      ->type_name("FILE");
  app.add_option("--data", line.data_folder, "the player's data folder (default: DATA beside trh2avd)")
      ->type_name("DIR");
  app.add_flag("-q,--quiet", line.quiet, "no progress and no summary");
  // CLI::Range refuses anything outside 1 to 256, so jobs can only stay 0 (one per core) when -j
  // is left out; the empty description keeps the range text out of the help.
  app.add_option("-j,--jobs", line.jobs, "compression workers, 1 to 256 (default: one per core)")
      ->check(CLI::Range(1u, 256u).description(""))
      ->type_name("N");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("trh2avd %s\n", kVersion);
    return 0;
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::fprintf(stderr, "trh2avd: %s (see trh2avd --help)\n", message.c_str());
    return kExitBadCommandLine;
  }
  // count tells whether the positional was given at all; left out, game_folder stays nullopt and
  // main asks for the folder.
  if (app.count("GAME_FOLDER") > 0) line.game_folder = game_folder;
  // An empty argument such as -o "" would otherwise fall back silently to the default archive
  // beside the converter.
  if (app.count("--output") > 0 && line.archive_path.empty()) {
    std::fprintf(stderr, "trh2avd: --output needs a file name (see trh2avd --help)\n");
    return kExitBadCommandLine;
  }
  return std::nullopt;
}

std::optional<int> CheckCommandLinePlaces(CommandLine& line) {
  // The data folder is checked under its resolved letter case; the message tells a path that
  // exists but is no folder apart from one that does not exist.
  if (!line.data_folder.empty() && !IsFolder(ResolvePathCase(line.data_folder))) {
    std::fprintf(stderr, "trh2avd: --data %s: %s\n", line.data_folder.c_str(),
                 PathExists(line.data_folder) ? "not a folder" : "no such folder");
    return kExitBadCommandLine;
  }
  if (line.archive_path.empty()) return std::nullopt;
  if (IsFolder(line.archive_path)) {
    if (line.archive_path.back() != '/') line.archive_path += '/';
    line.archive_path += kArchiveName;
    return std::nullopt;
  }
  // Found out now, not after the whole game has been converted.
  const std::string folder = FolderOf(line.archive_path);
  // A path ending in "/" that is not an existing folder, or a file whose folder is missing, is
  // refused; the message shows the path itself in the first case, its folder in the second.
  if (line.archive_path.back() == '/' || !IsFolder(folder)) {
    const std::string shown = line.archive_path.back() == '/' ? line.archive_path : folder;
    std::fprintf(stderr, "trh2avd: -o %s: %s %s\n", line.archive_path.c_str(),
                 PathExists(shown) ? "not a folder:" : "no such folder:", shown.c_str());
    return kExitBadCommandLine;
  }
  return std::nullopt;
}

}  // namespace trh2avd
