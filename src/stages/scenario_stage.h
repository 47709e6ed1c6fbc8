#pragma once
// The scenario stage: lists the game's scripts (MAIN.SIO first), translates
// them in that order and stores each as "SEEN%03d.TXT".

#include <cstdint>
#include <string>
#include <vector>

#include "reporting/problem_log.h"
#include "reporting/progress.h"
#include "scenario/scenario_translator.h"
#include "stages/archive_writer.h"
#include "stages/script_problem_report.h"

namespace trh2avd {

// The player's scenario names have three digits.
inline constexpr size_t kMaxScenarios = 999;

class ScenarioStage {
 public:
  ScenarioStage(ProblemLog& problems, ArchiveWriter& archive, Progress* progress = nullptr);

  // Lists and translates the scripts of game_folder (ending in "/"). False
  // when a script could not be translated: then no archive may be written.
  bool ConvertScenarios(const std::string& game_folder);

  bool ConversionFailed() const { return conversion_failed_; }
  // The translator's ScenarioFileList: the scripts by number, from 1.
  const std::vector<std::string>& ScenarioFileNames() const { return translator_.ScenarioFileNames(); }

 private:
  // False when the script folder exists but cannot be listed.
  bool CollectScenarioFiles(const std::string& game_folder);
  void ConvertScenarioFiles(const std::string& game_folder);

  ProblemLog& problems_;
  ArchiveWriter& archive_;
  Progress* progress_;
  ScriptProblemReport script_problems_;
  ScenarioTranslator translator_;
  // The scripts' own names, by number as in ScenarioFileList: the list
  // holds them upper-cased, and two may differ only in letter case.
  std::vector<std::string> script_names_;
  bool conversion_failed_ = false;          // ConversionFailed
  std::vector<uint8_t> script_;
};

}  // namespace trh2avd
