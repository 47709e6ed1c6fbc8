#include "driver/conversion_run.h"

#include "archive/archive_writer.h"
#include "common/cp932_text.h"
#include "driver/data_folder.h"
#include "image/cg_conversion.h"
#include "image/character_conversion.h"
#include "scenario/scenario_stage.h"

namespace trh2avd {

int ExitStatusFor(RunOutcome outcome) { return outcome == RunOutcome::kFinished ? 0 : 1; }

ConversionRun::ConversionRun(Console& console, std::string converter_folder,
                             FolderChooser select_game_folder)
    : console_(console),
      problems_(console),
      ConverterFolder(std::move(converter_folder)),
      select_game_folder_(std::move(select_game_folder)) {}

RunOutcome ConversionRun::Run() {
  console_.Write(kBannerTitle);
  console_.Print("Version %s  %s\n\n", kVersion, kVersionNotice);
  ArchiveWriter archive(problems_);
  console_.Write(kBannerInstalled);
  console_.Write(kBannerChooseFolder);

  std::string GameFolder;
  if (!select_game_folder_(GameFolder)) {
    console_.Write(kCancelledLine);
    return RunOutcome::kCancelled;
  }

  if (!archive.BeginArchive(ConverterFolder)) {
    console_.Write(kArchiveFailedLine);
    return RunOutcome::kArchiveNotBegun;
  }
  console_.Write(kConvertingLine);

  // A script that could not be translated stops everything: no archive,
  // and "tmp.dat" stays behind with the scenarios done so far.
  ScenarioStage scenarios(problems_, archive);
  if (!scenarios.ConvertScenarios(GameFolder)) return RunOutcome::kScenarioFailed;

  CharacterConverter characters(problems_, archive);
  characters.ConvertCharacterFolder(GameFolder);
  CgConverter cg(problems_, archive);
  cg.ConvertCgFolder(GameFolder, "CG");

  AddDirectoryToArchive(ConverterFolder + "DATA/*.*", archive, problems_);

  if (!archive.FinishArchive(ConverterFolder + kArchiveName)) {
    console_.Write(kArchiveFailedLine);
    return RunOutcome::kArchiveFailed;
  }
  console_.Write(kFinishedLine);
  return RunOutcome::kFinished;
}

}  // namespace trh2avd
