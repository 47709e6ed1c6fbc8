#pragma once
// The scenario stage: lists the game's scripts (MAIN.SIO first), translates
// them in that order and stores each as "SEEN%03d.TXT".

#include <string>

#include "archive/archive_writer.h"
#include "platform/console.h"
#include "platform/directory_scan.h"
#include "scenario/scenario_translator.h"

namespace trh2avd {

// The player's scenario names have three digits.
inline constexpr size_t kMaxScenarios = 999;

class ScenarioStage {
 public:
  ScenarioStage(Console& console, DirectoryScan& scan, ArchiveWriter& archive);

  // game_folder ends in "/".
  void CollectScenarioFiles(const std::string& game_folder);
  void ConvertScenarioFiles(const std::string& game_folder);
  bool ConversionFailed() const { return translator_.ConversionFailed; }
  const std::vector<std::string>& ScenarioFileList() const { return translator_.ScenarioFileList; }

 private:
  Console& console_;
  DirectoryScan& scan_;
  ArchiveWriter& archive_;
  ScenarioTranslator translator_;
};

}  // namespace trh2avd
