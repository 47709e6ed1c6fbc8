#pragma once
// The loop every stage runs over its files: the stage is announced with its
// count, each file is converted in listing order, memory running out costs
// that file alone, and a failed archive ends the stage.

#include <string>
#include <string_view>
#include <vector>

#include "reporting/input_file.h"
#include "reporting/problem_log.h"
#include "reporting/progress.h"
#include "stages/archive_writer.h"

namespace trh2avd {

// What every stage is given: where problems go, the archive, and the
// progress line (none in tests and quiet runs).
struct StageContext {
  ProblemLog& problems;
  ArchiveWriter& archive;
  Progress* progress;
};

// Converts each of `names` (files of `folder`, which ends in "/") with
// `convert(path, index)`, for the stage called `stage`. `convert` says
// whether the stage goes on: false ends it at once (the file is left
// unfinished).
template <typename Convert>
void ConvertEachFile(const StageContext& context, std::string_view stage, const std::string& folder,
                     const std::vector<std::string>& names, Convert&& convert) {
  if (context.progress != nullptr) context.progress->BeginStage(stage, names.size());
  for (size_t index = 0; index < names.size(); ++index) {
    if (context.archive.Failed()) return;
    const std::string path = folder + names[index];
    bool go_on = true;
    ConvertOneFile(context.problems, path, [&] { go_on = convert(path, index); });
    if (!go_on) return;
    if (context.progress != nullptr) context.progress->FinishFile();
  }
}

// Lists `wildcard` in `folder` (see ListInputFiles) and converts each file
// found, as above.
template <typename Convert>
void ConvertEachListedFile(const StageContext& context, std::string_view stage, const std::string& folder,
                           std::string_view wildcard, Convert&& convert) {
  std::vector<std::string> names;
  ListInputFiles(folder + std::string(wildcard), context.problems, names);
  ConvertEachFile(context, stage, folder, names, convert);
}

}  // namespace trh2avd
