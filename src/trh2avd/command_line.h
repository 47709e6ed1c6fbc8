#pragma once
// The converter's command line: trh2avd [OPTIONS] [GAME_FOLDER].

#include <optional>
#include <string>

namespace trh2avd {

struct CommandLine {
  std::optional<std::string> game_folder;  // none: ask for it
  std::string archive_path;                // empty: beside the converter
  std::string data_folder;                 // empty: DATA beside the converter
  bool quiet = false;
  unsigned jobs = 0;  // compression workers; 0: one per core
};

// Parses the arguments. Returns nullopt to go on with the run; otherwise the
// exit status: 0 after --help or --version (printed on standard output), 2
// for a bad command line (one line on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& line);

}  // namespace trh2avd
