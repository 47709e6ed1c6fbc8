/*
 * Drives one conversion. Run prints the banner, asks for the game folder and times Convert.
 * Convert opens the archive's temporary data and runs the scenario, character, CG and data-folder
 * stages in that order against one ArchiveWriter and one ProblemLog, then finishes the archive.
 * Each stage's entry count is the directory size after its pending entries are flushed, minus the
 * running sum of earlier stages. The outcome chosen decides both the exit status and the last
 * console line.
 */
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

// Cancelled, not begun, scenario failed and archive failed all fall to the default and give 1.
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

std::string_view OutcomeLine(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCancelled:
      return kCancelledLine;
    case RunOutcome::kArchiveNotBegun:
    case RunOutcome::kArchiveFailed:
      return kArchiveFailedLine;
    case RunOutcome::kScenarioFailed:
      return {};  // the scenario stage said so where the script failed
    case RunOutcome::kFinishedIncomplete:
    case RunOutcome::kFinished:
      return kFinishedLine;
  }
  // Reached only for a value outside the enumerators; it prints nothing.
  return {};
}

std::string DefaultArchivePath(const std::string& converter_folder) { return converter_folder + kArchiveName; }

// For example, "out/ZOD298.AVD" gives "out/", and "ZOD298.AVD" with no slash gives "./".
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

  // Filled by the chooser and also kept in game_folder_, so ChosenGameFolder stays empty after a
  // cancel.
  std::string GameFolder;
  RunOutcome outcome = RunOutcome::kCancelled;
  if (select_game_folder_(GameFolder)) {
    game_folder_ = GameFolder;
    totals_.archive_existed = PathExists(settings_.archive_path);
    // The elapsed time covers Convert alone, not the banner or the wait for a folder.
    const auto start = std::chrono::steady_clock::now();
    outcome = Convert(GameFolder);
    totals_.elapsed = std::chrono::steady_clock::now() - start;
  }
  // (No empty write: an empty line is a null view, which no stream is handed.)
  if (const std::string_view line = OutcomeLine(outcome); !line.empty()) console_.Write(line);
  return outcome;
}

RunOutcome ConversionRun::Convert(const std::string& game_folder) {
  ArchiveWriter archive(problems_, settings_.jobs);
  if (!archive.BeginArchive(FolderOf(settings_.archive_path))) {
    // The -o hint is printed only when the archive path was not given and its folder cannot be
    // written; other failures return with no extra note.
    if (!settings_.archive_path_given && !IsWritableFolder(FolderOf(settings_.archive_path))) {
      console_.WriteNote("trh2avd: the archive cannot be written beside the converter, in " +
                         FolderOf(settings_.archive_path) + "; choose the archive's place with -o FILE\n");
    }
    return RunOutcome::kArchiveNotBegun;
  }
  console_.Write(kConvertingLine);
  Progress progress(&console_, settings_.show_progress);
  // Progress learns the running entry count from each written entry.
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
  // This call runs even after a failure, so scenario entries still pending are written into the
  // temporary data before it is kept.
  size_t before = entries();
  if (!scenarios_converted) {
    archive.KeepTempData();
    progress.Clear();
    return RunOutcome::kScenarioFailed;
  }
  // Scenarios are counted as the whole directory size, because this is the first stage.
  totals_.scenarios = before;

  CharacterConverter characters(problems_, archive, &progress);
  characters.ConvertCharacterFolder(game_folder);
  // Example: 12 scenarios and a directory of 40 after this stage give 28 character pictures, and
  // `before` becomes 40.
  totals_.character_pictures = entries() - before;
  before += totals_.character_pictures;

  CgConverter cg(problems_, archive, &progress);
  cg.ConvertCgFolder(game_folder, "CG");
  totals_.cg_pictures = entries() - before;
  before += totals_.cg_pictures;

  // The folder's presence only shapes the summary and the missing-data reason; the data folder is
  // added either way.
  totals_.data_folder_found = IsFolder(ResolvePathCase(settings_.data_folder));
  AddDirectoryToArchive(settings_.data_folder + "*.*", archive, problems_, &progress);
  totals_.data_files = entries() - before;
  // Bytes read are taken before Clear.
  totals_.bytes_read = progress.BytesRead();
  progress.Clear();
  // Missing parts are reported before the archive is finished, so they are logged even when
  // finishing then fails.
  ReportMissingParts(game_folder);

  // Failed is checked first, so an archive whose writing already failed is never finished.
  if (archive.Failed() || !archive.FinishArchive(settings_.archive_path)) {
    return RunOutcome::kArchiveFailed;
  }
  totals_.archive_size = archive.ArchiveSize();
  // Any left-out file, zero scenarios or zero data files gives the incomplete outcome, which means
  // exit status 3, even though the archive was written.
  return problems_.LeftOutCount() > 0 || totals_.scenarios == 0 || totals_.data_files == 0
             ? RunOutcome::kFinishedIncomplete
             : RunOutcome::kFinished;
}

// An archive without a scenario or without the player's data is still
// written (it holds what was found), but it is no archive the player runs.
void ConversionRun::ReportMissingParts(const std::string& game_folder) {
  if (totals_.scenarios == 0) {
    problems_.Report(ProblemKind::kNoScenario, game_folder + "MES", (game_folder + "MES").c_str());
  }
  if (totals_.data_files == 0) {
    std::string reason;
    // The reason says whether the folder was missing or present but contributed no file; the
    // --data hint appears only when no data folder was given.
    if (!totals_.data_folder_found) {
      reason = "no data folder at " + settings_.data_folder;
      if (!settings_.data_folder_given) reason += "; give the player's data folder with --data DIR";
    } else {
      reason = "no file could be added from " + settings_.data_folder;
    }
    problems_.Report(ProblemKind::kNoDataFile, settings_.data_folder, reason.c_str());
  }
}

}  // namespace trh2avd
