#include "scenario/scenario_stage.h"

#include <cstdio>
#include <utility>

#include "common/cp932_text.h"
#include "common/text.h"
#include "platform/file_reader.h"

namespace trh2avd {

ScenarioStage::ScenarioStage(Console& console, DirectoryScan& scan, ArchiveWriter& archive)
    : console_(console), scan_(scan), archive_(archive), translator_(console) {}

void ScenarioStage::CollectScenarioFiles(const std::string& game_folder) {
  std::vector<std::string>& list = translator_.ScenarioFileList;
  list.clear();
  for (bool found = scan_.FindFirstName(game_folder + "MES/*.SIO"); found; found = scan_.FindNextName()) {
    list.push_back(StrUpperCopy(scan_.FoundName()));
    // MAIN.SIO is scenario 1; the name that stood there takes its number.
    if (list.size() > 1 && list.back() == "MAIN.SIO") std::swap(list.front(), list.back());
  }
}

void ScenarioStage::ConvertScenarioFiles(const std::string& game_folder) {
  const std::vector<std::string>& list = translator_.ScenarioFileList;
  if (list.size() > kMaxScenarios) {
    console_.Print("********** Too many scripts : %zu (at most %zu can be numbered)\n", list.size(),
                   kMaxScenarios);
    console_.Write(kConversionFailed);
    translator_.ConversionFailed = true;
    return;
  }
  char entry_name[16];
  for (size_t number = 1; number <= list.size(); ++number) {
    const std::string path = game_folder + "MES/" + list[number - 1];
    switch (ReadWholeFile(path, translator_.InBuffer)) {
      case ReadStatus::kOk:
        break;
      case ReadStatus::kCannotOpen:
        continue;
      case ReadStatus::kNoMemory:
      case ReadStatus::kReadFailed:
        console_.Print("********** Cannot read %s : %s\n", path.c_str(), LastErrorText().c_str());
        continue;
    }
    if (translator_.InBuffer.empty()) continue;
    translator_.TranslateScenario();
    if (translator_.ConversionFailed) return;
    std::snprintf(entry_name, sizeof entry_name, "SEEN%03zu.TXT", number);
    archive_.AddArchiveEntry(entry_name, translator_.Output());
  }
}

}  // namespace trh2avd
