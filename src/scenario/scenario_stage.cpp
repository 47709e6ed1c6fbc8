#include "scenario/scenario_stage.h"

#include <cstdio>
#include <utility>

#include "common/cp932_text.h"
#include "common/input_file.h"
#include "common/text.h"

namespace trh2avd {

ScenarioStage::ScenarioStage(ProblemLog& problems, ArchiveWriter& archive, Progress* progress)
    : problems_(problems), archive_(archive), progress_(progress), translator_(problems) {}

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
      // Both lists are swapped together, so each upper-cased name keeps the same index as the name
      // found on disk.
      std::swap(list.front(), list.back());
      std::swap(script_names_.front(), script_names_[i]);
    }
  }
  translator_.SetScenarioFileList(std::move(list));
  return listed;
}

void ScenarioStage::ConvertScenarioFiles(const std::string& game_folder) {
  const std::vector<std::string>& list = ScenarioFileList();
  // When the list is too long, no script is converted and the whole stage fails.
  if (list.size() > kMaxScenarios) {
    problems_.Report(ProblemKind::kTooManyScripts, game_folder + "MES/", list.size(), kMaxScenarios);
    problems_.Output().Write(kConversionFailedLine);
    conversion_failed_ = true;
    return;
  }
  if (progress_ != nullptr) progress_->BeginStage("scenarios", list.size());
  char entry_name[16];
  // Numbers start at 1 to match the entry names, and the loop ends early once the archive reports
  // a failure.
  for (size_t number = 1; number <= list.size() && !archive_.Failed(); ++number) {
    const std::string path = game_folder + "MES/" + list[number - 1];
    ConvertOneFile(problems_, path, [&] {
      const bool read = ReadInputFile(path, game_folder + "MES/" + script_names_[number - 1], script_, problems_);
      if (progress_ != nullptr) progress_->StartFile(path, read ? script_.size() : 0);
      if (!read) return;
      // %03zu pads to three digits, so script 7 becomes "SEEN007.TXT".
      std::snprintf(entry_name, sizeof entry_name, "SEEN%03zu.TXT", number);
      if (script_.empty()) {
        // Its number stays unused, as it always has; that is no reason to
        // say nothing.
        problems_.Report(ProblemKind::kEmptyScript, path, path.c_str(), entry_name);
        return;
      }
      // A script with an unknown command is not stored, and the loop ends after this file.
      if (translator_.TranslateScenario(script_, path).unknown_command) {
        conversion_failed_ = true;
        return;
      }
      archive_.AddArchiveEntry(entry_name, translator_.Output(), path);
    });
    // The loop returns before FinishFile, so the failing file is never marked finished in the
    // progress display.
    if (conversion_failed_) return;
    if (progress_ != nullptr) progress_->FinishFile();
  }
}

}  // namespace trh2avd
