#include "trh2avd/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "driver/conversion_run.h"

namespace trh2avd {
namespace {

constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  the archive was written and holds every picture and data file found\n"
    "  1  no archive was written (cancelled, not the game's folder, a script could not be\n"
    "     translated, the archive could not be written); an earlier archive is untouched\n"
    "  2  bad command line\n"
    "  3  the archive was written, but some files found are not in it (see the summary)\n"
    "  128 + N  ended by signal N: 130 Ctrl-C, 143 SIGTERM, 129 the terminal closed, 141 the output\n"
    "           closed; the temporary files are removed\n";

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& line) {
  CLI::App app("Converts the installed game into ZOD298.AVD, the archive the player runs it from.\n"
               "Without GAME_FOLDER it asks for the folder.",
               "trh2avd");
  app.footer(kExitStatuses);
  app.set_version_flag("-V,--version", std::string("trh2avd ") + kVersion);
  std::string game_folder;
  app.add_option("GAME_FOLDER", game_folder, "the game's installation folder");
  app.add_option("-o,--output", line.archive_path, "the archive to write (default: ZOD298.AVD beside trh2avd)");
  app.add_option("--data", line.data_folder, "the player's data folder (default: DATA beside trh2avd)");
  app.add_flag("-q,--quiet", line.quiet, "no progress and no summary");
  app.add_option("-j,--jobs", line.jobs, "compression workers (default: one per core)")
      ->check(CLI::Range(1u, 256u));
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
  if (app.count("GAME_FOLDER") > 0) line.game_folder = game_folder;
  if (app.count("--output") > 0 && line.archive_path.empty()) {
    std::fprintf(stderr, "trh2avd: --output needs a file name (see trh2avd --help)\n");
    return kExitBadCommandLine;
  }
  return std::nullopt;
}

}  // namespace trh2avd
