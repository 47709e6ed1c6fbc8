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
  const bool listed = ListInputFiles(game_folder + "MES/*.SIO", problems_, script_names_);
  for (size_t i = 0; i < script_names_.size(); ++i) {
    list.push_back(StrUpperCopy(script_names_[i]));
    // MAIN.SIO is scenario 1; the name that stood there takes its number.
    // A second MAIN.SIO (another letter case) leaves the first in place.
    if (i > 0 && list.back() == "MAIN.SIO" && list.front() != "MAIN.SIO") {
      std::swap(list.front(), list.back());
      std::swap(script_names_.front(), script_names_[i]);
    }
  }
  translator_.SetScenarioFileList(std::move(list));
  return listed;
}

void ScenarioStage::ConvertScenarioFiles(const std::string& game_folder) {
  const std::vector<std::string>& list = ScenarioFileNames();
  if (list.size() > kMaxScenarios) {
    problems_.Report(ProblemKind::kTooManyScripts, game_folder + "MES/", list.size(), kMaxScenarios);
    problems_.Output().Write(kConversionFailedLine);
    conversion_failed_ = true;
    return;
  }
  char entry_name[32];  // "SEEN%03zu.TXT" with room for any size_t; numbers stop at kMaxScenarios
  ConvertEachFile({problems_, archive_, progress_}, "scenarios", game_folder + "MES/", list,
                  [&](const std::string& path, size_t index) {
                    // Named as listed, read under its own name.
                    const bool read =
                        ReadInputFile(path, game_folder + "MES/" + script_names_[index], script_, problems_);
                    if (progress_ != nullptr) progress_->StartFile(path, read ? script_.size() : 0);
                    if (!read) return true;
                    // Scenario numbers count from 1.
                    std::snprintf(entry_name, sizeof entry_name, "SEEN%03zu.TXT", index + 1);
                    if (script_.empty()) {
                      // Its number stays unused, as it always has; that is no
                      // reason to say nothing.
                      problems_.Report(ProblemKind::kEmptyScript, path, path.c_str(), static_cast<const char*>(entry_name));
                      return true;
                    }
                    script_problems_.SetScript(path);
                    if (translator_.TranslateScenario(script_).unknown_command) {
                      conversion_failed_ = true;
                      return false;
                    }
                    archive_.AddArchiveEntry(entry_name, translator_.Output(), path);
                    return true;
                  });
}

}  // namespace trh2avd
