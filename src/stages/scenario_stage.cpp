#include "stages/scenario_stage.h"

#include <cstdio>
#include <utility>

#include "common/cp932_text.h"
#include "common/text.h"
#include "reporting/input_file.h"
#include "stages/each_file.h"

namespace trh2avd {

ScenarioStage::ScenarioStage(ProblemLog& problems, ArchiveWriter& archive, Progress* progress)
    : problems_(problems), archive_(archive), progress_(progress), script_problems_(problems), translator_(script_problems_) {}

bool ScenarioStage::ConvertScenarios(const std::string& game_folder) {
  conversion_failed_ = false;
  if (!CollectScenarioFiles(game_folder)) {
    // An archive without its scenarios is of no use to anybody.
    problems_.Output().Write(kConversionFailedLine);
    conversion_failed_ = true;
    return false;
  }
  ConvertScenarioFiles(game_folder);
  return !conversion_failed_;
}

bool ScenarioStage::CollectScenarioFiles(const std::string& game_folder) {
  std::vector<std::string> list;
  std::vector<std::string> names;
  const bool listed = ListInputFiles(game_folder + "MES/*.SIO", problems_, names);
  for (const std::string& name : names) {
    list.push_back(StrUpperCopy(name));
    // MAIN.SIO is scenario 1; the name that stood there takes its number.
    if (list.size() > 1 && list.back() == "MAIN.SIO") std::swap(list.front(), list.back());
  }
  translator_.SetScenarioFileList(std::move(list));
  return listed;
}

void ScenarioStage::ConvertScenarioFiles(const std::string& game_folder) {
  const std::vector<std::string>& list = ScenarioFileList();
  if (list.size() > kMaxScenarios) {
    problems_.Report(ProblemKind::kTooManyScripts, game_folder + "MES/", list.size(), kMaxScenarios);
    problems_.Output().Write(kConversionFailedLine);
    conversion_failed_ = true;
    return;
  }
  char entry_name[32];  // "SEEN%03zu.TXT" with room for any size_t; numbers stop at kMaxScenarios
  ConvertEachFile({problems_, archive_, progress_}, "scenarios", game_folder + "MES/", list,
                  [&](const std::string& path, size_t index) {
                    const bool read = ReadInputFile(path, script_, problems_);
                    if (progress_ != nullptr) progress_->StartFile(path, read ? script_.size() : 0);
                    if (!read || script_.empty()) return true;
                    script_problems_.SetScript(path);
                    if (translator_.TranslateScenario(script_).unknown_command) {
                      conversion_failed_ = true;
                      return false;
                    }
                    // Scenario numbers count from 1.
                    std::snprintf(entry_name, sizeof entry_name, "SEEN%03zu.TXT", index + 1);
                    archive_.AddArchiveEntry(entry_name, translator_.Output(), path);
                    return true;
                  });
}

}  // namespace trh2avd
