/*
 * Builds the end-of-run summary as one text written as a single note: where the archive is and its
 * size, entries per stage, then time and bytes. Problem records are split into two groups. Those
 * that left a file out are listed with their message. The rest are grouped by file in first-seen
 * order, with per-kind counts worded through MessageOf. Each record adds its repeat count to the
 * totals, and both lists stop after twenty files with an "and N more" line.
 */
#include "driver/run_summary.h"

#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "reporting/problem_messages.h"
#include "reporting/progress.h"

namespace trh2avd {
namespace {

// Lists longer than this end with "and N more".
constexpr size_t kListedFiles = 20;

std::string Shown(const std::string& file, const std::string& game_folder) {
  // Example: with game folder "/g/", "/g/MES/A.MES" shows as "MES/A.MES"; other paths, or any path
  // when the folder is empty, are shown whole.
  if (!game_folder.empty() && file.compare(0, game_folder.size(), game_folder) == 0) {
    return file.substr(game_folder.size());
  }
  return file;
}

// A console message without the stars that open its line.
std::string WithoutStars(const std::string& detail) {
  // Both stars and spaces are skipped, so "**** Bad sound effect : 3" becomes "Bad sound effect :
  // 3"; a text made only of these gives an empty string.
  const size_t start = detail.find_first_not_of("* ");
  return start == std::string::npos ? std::string() : detail.substr(start);
}

std::string SizeText(uint64_t bytes) {
  char text[48];
  // The units are decimal: 9999 gives "9999 bytes", 12345 gives "12.3 kB", and 2500000 gives "2.5
  // MB".
  if (bytes < 10000) {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  } else if (bytes < 1000000) {
    std::snprintf(text, sizeof text, "%.1f kB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

// "1 data file", "2 data files"; `nouns` where the plural is not the noun
// and an "s".
std::string Count(size_t count, std::string_view noun, std::string_view nouns = {}) {
  // Zero takes the plural, so Count(0, "file") gives "0 files".
  if (count == 1) return "1 " + std::string(noun);
  return std::to_string(count) + " " + (nouns.empty() ? std::string(noun) + "s" : std::string(nouns));
}

// A problem as the summary counts it; empty for those it counts no further.
std::string CountProblems(ProblemKind kind, size_t count) {
  const ProblemMessage& message = MessageOf(kind);
  // A kind whose message has no noun is left out of the counts.
  return message.noun == nullptr ? std::string() : Count(count, message.noun, message.nouns);
}

}  // namespace

void WriteSummary(Console& console, const ConversionRun& run, RunOutcome outcome, const std::string& game_folder) {
  const RunTotals& totals = run.Totals();
  // The archive counts as written only for the two finished outcomes.
  const bool written = outcome == RunOutcome::kFinished || outcome == RunOutcome::kFinishedIncomplete;
  std::string text = "\nSummary\n";
  char line[512];
  if (written) {
    std::snprintf(line, sizeof line, "  archive  %s, %s\n", run.Settings().archive_path.c_str(),
                  SizeText(totals.archive_size).c_str());
  } else {
    std::snprintf(line, sizeof line, "  archive  not written; %s is as it was\n", run.Settings().archive_path.c_str());
  }
  text += line;
  text += "  entries  " + Count(totals.scenarios, "scenario") + ", " + Count(totals.character_pictures, "character picture") +
          ", " + Count(totals.cg_pictures, "CG picture") + ", " + Count(totals.data_files, "data file") + "\n";
  if (!totals.data_folder_found) {
    text += "  data     no data folder at " + run.Settings().data_folder + ": no data files\n";
  }
  // When no archive was written its size is still zero, so "wrote" shows 0 bytes.
  std::snprintf(line, sizeof line, "  time     %s; read %s, wrote %s\n", FormatElapsed(totals.elapsed).c_str(),
                SizeText(totals.bytes_read).c_str(), SizeText(totals.archive_size).c_str());
  text += line;

  const auto& records = run.Problems().Records();
  if (records.empty()) {
    // The "No problems" line appears only when an archive was written; otherwise the text ends
    // after the time line.
    text += written ? "  No problems: everything found is in the archive.\n" : "";
    console.WriteNote(text);
    return;
  }

  // Problems by kind, then by file, in the order files were met.
  std::map<ProblemKind, size_t> by_kind;
  std::vector<std::string> files;
  std::map<std::string, std::map<ProblemKind, size_t>> by_file;
  std::vector<std::pair<std::string, std::string>> left_out;
  for (const ProblemRecord& record : records) {
    by_kind[record.kind] += record.count;
    // Each left-out record becomes its own line and counts once toward "N files left out", even if
    // the same file appears twice.
    if (record.left_out) {
      left_out.emplace_back(Shown(record.file, game_folder), WithoutStars(record.detail));
      continue;
    }
    // The map sorts by name, so the vector is what keeps the order in which files were met.
    if (by_file.find(record.file) == by_file.end()) files.push_back(record.file);
    by_file[record.file][record.kind] += record.count;
  }

  text += "  problems " + Count(left_out.size(), "file") + " left out";
  // The kind totals come out in enumerator order, because the map is keyed by ProblemKind.
  for (const auto& [kind, count] : by_kind) {
    const std::string counted = CountProblems(kind, count);
    if (!counted.empty()) text += ", " + counted;
  }
  text += "\n";

  size_t listed = 0;
  for (const std::string& file : files) {
    // The loop stops after the twentieth file; the rest are counted below.
    if (++listed > kListedFiles) break;
    std::string counts;
    for (const auto& [kind, count] : by_file[file]) {
      if (!counts.empty()) counts += ", ";
      // An overflow is shown as one phrase whatever its count, because it repeats on every emit.
      if (kind == ProblemKind::kOutBufferOverflow) {
        counts += "over the player's 64 KiB";
      } else if (const std::string counted = CountProblems(kind, count); !counted.empty()) {
        counts += counted;
      } else {
        // Kinds with no noun, here among the records not left out, are shown with this phrase.
        counts += "could not be written";
      }
    }
    text += "    " + Shown(file, game_folder) + ": " + counts + "\n";
  }
  if (files.size() > kListedFiles) text += "    and " + std::to_string(files.size() - kListedFiles) + " more\n";

  if (!left_out.empty()) text += "  left out of the archive\n";
  // At most twenty left-out lines are shown, in the order they were recorded.
  for (size_t i = 0; i < left_out.size() && i < kListedFiles; ++i) {
    text += "    " + left_out[i].first + ": " + left_out[i].second + "\n";
  }
  if (left_out.size() > kListedFiles) text += "    and " + std::to_string(left_out.size() - kListedFiles) + " more\n";
  console.WriteNote(text);
}

}  // namespace trh2avd
