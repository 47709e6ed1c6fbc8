#include "driver/conversion_run.h"

#include "common/cp932_text.h"
#include "platform/path_resolve.h"
#include "reporting/progress.h"
#include "stages/archive_writer.h"
#include "stages/cg_conversion.h"
#include "stages/character_conversion.h"
#include "stages/data_folder.h"
#include "stages/scenario_stage.h"

namespace trh2avd {

int ExitStatusFor(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kFinished:
      return 0;
    case RunOutcome::kFinishedIncomplete:
      return 3;
    default:
      return 1;
  }
}

std::string DefaultArchivePath(const std::string& converter_folder) { return converter_folder + kArchiveName; }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

ConversionRun::ConversionRun(Console& console, RunSettings settings, FolderChooser select_game_folder)
    : console_(console),
      problems_(console),
      settings_(std::move(settings)),
      select_game_folder_(std::move(select_game_folder)) {}

RunOutcome ConversionRun::Run() {
  console_.Write(kBannerTitle);
  console_.Print("Version %s  %s\n\n", kVersion, kVersionNotice);
  console_.Write(kBannerInstalled);
  console_.Write(kBannerChooseFolder);

  std::string GameFolder;
  if (!select_game_folder_(GameFolder)) {
    console_.Write(kCancelledLine);
    return RunOutcome::kCancelled;
  }
  game_folder_ = GameFolder;
  const auto start = std::chrono::steady_clock::now();
  const RunOutcome outcome = Convert(GameFolder);
  totals_.elapsed = std::chrono::steady_clock::now() - start;
  return outcome;
}

RunOutcome ConversionRun::Convert(const std::string& game_folder) {
  ArchiveWriter archive(problems_, settings_.jobs);
  if (!archive.BeginArchive(FolderOf(settings_.archive_path))) {
    console_.Write(kArchiveFailedLine);
    return RunOutcome::kArchiveNotBegun;
  }
  console_.Write(kConvertingLine);
  Progress progress(&console_, settings_.show_progress);
  archive.SetEntryWrittenHook([&progress](size_t written) { progress.SetEntriesWritten(written); });
  // Each stage's entries are written (and their problems told) before the
  // next stage begins, so the counts are exact.
  const auto entries = [&archive] {
    archive.WritePendingEntries();
    return archive.Directory().size();
  };

  // A script that could not be translated stops everything: no archive,
  // and "tmp.dat" stays behind with the scenarios done so far.
  ScenarioStage scenarios(problems_, archive, &progress);
  const bool scenarios_converted = scenarios.ConvertScenarios(game_folder);
  size_t before = entries();
  if (!scenarios_converted) {
    archive.KeepTempData();
    progress.Clear();
    return RunOutcome::kScenarioFailed;
  }
  totals_.scenarios = before;

  CharacterConverter characters(problems_, archive, &progress);
  characters.ConvertCharacterFolder(game_folder);
  totals_.character_pictures = entries() - before;
  before += totals_.character_pictures;

  CgConverter cg(problems_, archive, &progress);
  cg.ConvertCgFolder(game_folder, "CG");
  totals_.cg_pictures = entries() - before;
  before += totals_.cg_pictures;

  totals_.data_folder_found = IsFolder(ResolvePathCase(settings_.data_folder));
  AddDirectoryToArchive(settings_.data_folder + "*.*", archive, problems_, &progress);
  totals_.data_files = entries() - before;
  totals_.bytes_read = progress.BytesRead();
  progress.Clear();

  if (archive.Failed() || !archive.FinishArchive(settings_.archive_path)) {
    console_.Write(kArchiveFailedLine);
    return RunOutcome::kArchiveFailed;
  }
  totals_.archive_size = archive.ArchiveSize();
  console_.Write(kFinishedLine);
  return problems_.LeftOutCount() > 0 ? RunOutcome::kFinishedIncomplete : RunOutcome::kFinished;
}

}  // namespace trh2avd
