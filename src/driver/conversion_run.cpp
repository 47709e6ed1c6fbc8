#include "driver/conversion_run.h"

#include "archive/archive_format.h"
#include "archive/archive_writer.h"
#include "common/cp932_text.h"
#include "driver/data_folder.h"
#include "image/cg_conversion.h"
#include "image/character_conversion.h"
#include "platform/directory_scan.h"
#include "scenario/scenario_stage.h"

namespace trh2avd {

ConversionRun::ConversionRun(Console& console, std::string converter_folder,
                             FolderChooser select_game_folder)
    : console_(console),
      ConverterFolder(std::move(converter_folder)),
      select_game_folder_(std::move(select_game_folder)) {}

RunOutcome ConversionRun::Run() {
  console_.Write(kBannerTitle);
  console_.Print("Version %s  %s\n\n", kVersion, kVersionNotice);
  ArchiveHeader HeaderBuffer = MakeArchiveHeader();
  console_.Write(kBannerInstalled);
  console_.Write(kBannerChooseFolder);

  std::string GameFolder;
  if (!select_game_folder_(GameFolder)) {
    console_.Write(kCancelled);
    return RunOutcome::kCancelled;
  }

  ArchiveWriter archive(console_);
  if (!archive.BeginArchive(ConverterFolder)) {
    console_.Write(kArchiveFailed);
    return RunOutcome::kArchiveNotBegun;
  }
  console_.Write(kConverting);

  DirectoryScan scan;
  ScenarioStage scenarios(console_, scan, archive);
  scenarios.CollectScenarioFiles(GameFolder);
  scenarios.ConvertScenarioFiles(GameFolder);
  // A script that could not be translated stops everything: no archive,
  // and "tmp.dat" stays behind with the scenarios done so far.
  if (scenarios.ConversionFailed()) return RunOutcome::kScenarioFailed;

  CharacterConverter characters(console_, scan, archive);
  characters.ConvertCharacterFolder(GameFolder);
  CgConverter cg(console_, scan, archive);
  cg.ConvertCgFolder(GameFolder, "CG");

  AddDirectoryToArchive(ConverterFolder + "DATA/*.*", scan, archive);

  if (!archive.FinishArchive(ConverterFolder + kArchiveName, HeaderBuffer)) {
    console_.Write(kArchiveFailed);
    return RunOutcome::kArchiveFailed;
  }
  console_.Write(kFinished);
  return RunOutcome::kFinished;
}

}  // namespace trh2avd
