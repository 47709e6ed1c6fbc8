#pragma once
// One conversion from start to end: banner, folder choice, the stages in
// their fixed order, the archive, and the outcome line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "reporting/problem_log.h"

namespace trh2avd {

enum class RunOutcome {
  kCancelled,          // no game folder chosen, or not the game's
  kArchiveNotBegun,    // "tmp.dat" could not be created or is in use
  kScenarioFailed,     // a script could not be translated; no archive
  kArchiveFailed,      // the archive could not be written
  kFinishedIncomplete, // ZOD298.AVD written, but files found are missing from it
  kFinished,           // ZOD298.AVD written with everything found
};

// Exit statuses besides those of the outcomes.
inline constexpr int kExitBadCommandLine = 2;

// The process's exit status for an outcome: 0 when the archive holds
// everything, 3 when it was written without some files, 1 when no archive
// was written.
int ExitStatusFor(RunOutcome outcome);

inline constexpr const char* kVersion = "0.68";
inline constexpr const char* kVersionNotice =
    "trh2avd: the game's scenarios, pictures and data in one archive for the player";
inline constexpr const char* kArchiveName = "ZOD298.AVD";

// Where a run reads and writes.
struct RunSettings {
  std::string archive_path;  // the archive; "tmp.dat" and the ".part" file live beside it
  std::string data_folder;   // the player's data files, ending in "/"
  bool show_progress = true;
  unsigned jobs = 1;  // compression workers; 1 compresses on the run's own thread
};

// What a run did, for the summary.
struct RunTotals {
  size_t scenarios = 0;
  size_t character_pictures = 0;
  size_t cg_pictures = 0;
  size_t data_files = 0;
  bool data_folder_found = true;
  uint64_t bytes_read = 0;
  uint64_t archive_size = 0;
  std::chrono::steady_clock::duration elapsed{};
};

class ConversionRun {
 public:
  // Fills the path (ending in "/") and returns true, or returns false for a cancel.
  using FolderChooser = std::function<bool(std::string&)>;

  ConversionRun(Console& console, RunSettings settings, FolderChooser select_game_folder);

  RunOutcome Run();
  const ProblemLog& Problems() const { return problems_; }
  const RunTotals& Totals() const { return totals_; }
  const RunSettings& Settings() const { return settings_; }
  // The game folder chosen, ending in "/"; empty before the choice.
  const std::string& ChosenGameFolder() const { return game_folder_; }

 private:
  RunOutcome Convert(const std::string& game_folder);

  Console& console_;
  ProblemLog problems_;
  RunSettings settings_;
  FolderChooser select_game_folder_;
  RunTotals totals_;
  std::string game_folder_;
};

// The archive's default place: beside the converter.
std::string DefaultArchivePath(const std::string& converter_folder);
// The folder part of a path, ending in "/" ("./" when it has none).
std::string FolderOf(const std::string& path);

}  // namespace trh2avd
