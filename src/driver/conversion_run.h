#pragma once
// One conversion from start to end: banner, folder choice, the stages in
// their fixed order, the archive, and the outcome line.

#include <functional>
#include <string>

#include "common/problem_log.h"
#include "platform/console.h"

namespace trh2avd {

enum class RunOutcome {
  kCancelled,        // no game folder chosen
  kArchiveNotBegun,  // "tmp.dat" could not be created
  kScenarioFailed,   // a script could not be translated; no archive
  kArchiveFailed,    // the archive could not be written
  kFinished,         // ZOD298.AVD written
};

inline constexpr const char* kVersion = "0.68";
inline constexpr const char* kVersionNotice =
    "trh2avd: the game's scenarios, pictures and data in one archive for the player";
inline constexpr const char* kArchiveName = "ZOD298.AVD";

// The process's exit status for an outcome: 0 when the archive was
// written, 1 when it was not.
int ExitStatusFor(RunOutcome outcome);

class ConversionRun {
 public:
  // Fills the path (ending in "/") and returns true, or returns false for a cancel.
  using FolderChooser = std::function<bool(std::string&)>;

  // converter_folder ends in "/"; it receives the archive and holds DATA.
  ConversionRun(Console& console, std::string converter_folder, FolderChooser select_game_folder);

  RunOutcome Run();
  // Every problem the run met.
  const ProblemLog& Problems() const { return problems_; }

 private:
  Console& console_;
  ProblemLog problems_;
  std::string ConverterFolder;  // the executable's folder, ending in "/"
  FolderChooser select_game_folder_;
};

}  // namespace trh2avd
