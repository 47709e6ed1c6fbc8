/*
 * Extracts chosen archive entries into a folder: names, and patterns containing *, ? or [, select
 * entries, or all entries when none are given. Each selected entry is restored once, given a
 * file-system-safe name and written; every failure sets the status to 1 while the remaining
 * entries still go on.
 */
#include "avdtool/extract_command.h"

#include <filesystem>
#include <set>

#include "avdtool/loaded_archive.h"
#include "avdtool/output_file.h"
#include "avdtool/safe_file_name.h"

namespace trh2avd::avdtool {

int RunExtract(const ExtractOptions& options, std::ostream& err) {
  LoadedArchive archive;
  int status = 0;
  if (!LoadArchiveForCommand(options.archive_path, archive, err, status)) return status;
  std::string error;
  std::vector<size_t> chosen;
  if (options.names.empty()) {
    for (size_t i = 0; i < archive.EntryCount(); ++i) chosen.push_back(i);
  }
  for (const std::string& name : options.names) {
    const bool wildcard = name.find_first_of("*?[") != std::string::npos;
    const std::vector<size_t> found = wildcard ? archive.Match(name) : archive.Find(name);
    if (found.empty()) {
      err << "avdtool: " << (wildcard ? "no entry matches \"" : "no entry named \"") << EscapedEntryName(name)
          << "\"\n";
      status = 1;
    }
    chosen.insert(chosen.end(), found.begin(), found.end());
  }

  std::error_code code;
  // The folder's name is UTF-8, as every path the tool takes.
  const std::string& folder = options.output_folder;
  std::filesystem::create_directories(std::filesystem::path(std::u8string(folder.begin(), folder.end())), code);
  if (code) {
    err << "avdtool: " << options.output_folder << ": cannot create the folder: " << code.message() << "\n";
    return 1;
  }
  std::set<std::string> written;
  std::set<size_t> done;
  std::vector<uint8_t> data;
  for (const size_t i : chosen) {
    // An entry picked by several names or patterns is written only once.
    if (!done.insert(i).second) continue;
    if (!archive.Restore(i, data, error)) {
      err << "avdtool: " << error << ", not extracted\n";
      status = 1;
      continue;
    }
    const std::string base = SafeFileName(archive.index.names[i]);
    std::string file_name = base;
    // Entries whose safe names coincide get "~2", "~3" and so on, so a second file named X becomes
    // X~2.
    for (int copy = 2; written.count(file_name) != 0; ++copy) file_name = base + "~" + std::to_string(copy);
    written.insert(file_name);
    // A slash is added only when the folder is non-empty and lacks a trailing one.
    const bool separated = folder.empty() || folder.back() == '/';
    const std::string path = folder + (separated ? "" : "/") + file_name;
    if (!WriteOutputFile(path, data, options.force, error)) {
      err << "avdtool: " << error << "\n";
      status = 1;
      continue;
    }
    if (!options.quiet) err << path << " (" << data.size() << " bytes)\n";
  }
  return status;
}

}  // namespace trh2avd::avdtool
