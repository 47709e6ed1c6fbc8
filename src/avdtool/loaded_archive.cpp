/*
 * Loads an archive file whole into a LoadedArchive, checks that it is long enough and carries the
 * product id, and reads its directory. A truncated directory is kept as a fault text rather than
 * treated as a failure. Find and Match look entries up by name or by wildcard.
 * LoadArchiveForCommand and RestoreNamedEntry wrap loading with the messages and status the
 * commands report.
 */
#include "avdtool/loaded_archive.h"

#include <algorithm>

#include "avdtool/shell_pattern.h"
#include "common/text.h"
#include "platform/file_reader.h"

namespace trh2avd::avdtool {

std::vector<size_t> LoadedArchive::Find(std::string_view name) const {
  // Only the wanted name is upper-cased; stored names are compared as they are. Every matching
  // index is returned in directory order, so all duplicates appear.
  const std::string wanted = StrUpperCopy(name);
  std::vector<size_t> found;
  for (size_t i = 0; i < index.names.size(); ++i) {
    if (index.names[i] == wanted) found.push_back(i);
  }
  return found;
}

std::vector<size_t> LoadedArchive::Match(std::string_view pattern) const {
  const std::string wanted = StrUpperCopy(pattern);
  std::vector<size_t> found;
  for (size_t i = 0; i < index.names.size(); ++i) {
    if (ShellPatternMatches(wanted, index.names[i])) found.push_back(i);
  }
  return found;
}

bool LoadArchiveForCommand(const std::string& path, LoadedArchive& archive, std::ostream& err, int& status) {
  std::string error;
  if (!LoadArchive(path, archive, error)) {
    err << "avdtool: " << error << "\n";
    status = 1;
    return false;
  }
  // A truncated directory is reported here but still returns true, so the command goes on with the
  // records that were read.
  if (!archive.directory_fault.empty()) {
    err << "avdtool: " << path << ": " << archive.directory_fault << "\n";
    status = 1;
  }
  return true;
}

bool LoadArchive(const std::string& path, LoadedArchive& archive, std::string& error) {
  // Resetting first means a reused LoadedArchive keeps nothing from an earlier file, even when
  // this load fails.
  archive = {};
  archive.path = path;
  switch (ReadWholeFile(path, archive.file)) {
    case ReadStatus::kOk:
      break;
    case ReadStatus::kCannotOpen:
      error = path + ": cannot open: " + LastErrorText();
      return false;
    case ReadStatus::kTooLarge:  // an archive's offsets are 32-bit: no archive is larger
      error = path + ": larger than any archive can be";
      return false;
    case ReadStatus::kNoMemory:
      error = path + ": too large to hold in memory";
      return false;
    case ReadStatus::kReadFailed:
      error = path + ": cannot read: " + LastErrorText();
      return false;
  }
  // Anything else (a text file, a picture) would be read as records of
  // junk: one line says what it is instead.
  if (archive.file.size() < kArchiveHeaderSize) {
    error = "not an archive: " + path + " (" + std::to_string(archive.file.size()) + " bytes, shorter than the " +
            std::to_string(kArchiveHeaderSize) + "-byte header)";
    return false;
  }
  // The size check above keeps this comparison inside the file.
  if (!std::equal(kProductId.begin(), kProductId.end(), archive.file.begin() + kProductIdOffset)) {
    error = "not an archive: " + path + " (it does not begin with \"PLUMEX\")";
    return false;
  }
  std::string fault;
  if (!ReadArchiveIndex(archive.file, archive.index, fault)) {
    // This is not a failure: the archive is returned with the records that fit, and callers check
    // directory_fault.
    archive.directory_fault = "truncated: the directory needs " + std::to_string(archive.index.DataStart()) +
                              " bytes, the file has " + std::to_string(archive.file.size());
  }
  return true;
}

bool RestoreNamedEntry(const std::string& archive_path, const std::string& name, EntryKind kind, const char* noun,
                       LoadedArchive& archive, size_t& entry, std::vector<uint8_t>& data, std::ostream& err) {
  std::string error;
  if (!LoadArchive(archive_path, archive, error)) {
    err << "avdtool: " << error << "\n";
    return false;
  }
  const std::vector<size_t> found = archive.Find(name);
  if (found.empty()) {
    err << "avdtool: no entry named \"" << EscapedEntryName(name) << "\""
        << (archive.directory_fault.empty() ? "" : " in the part of the directory the file holds") << "\n";
    return false;
  }
  // When names are duplicated, the first entry in directory order is the one used.
  entry = found.front();
  if (!archive.Restore(entry, data, error)) {
    err << "avdtool: " << error << "\n";
    return false;
  }
  // ClassifyEntry judges the kind from the name and the restored bytes, so the entry must be
  // restored before this check.
  if (ClassifyEntry(archive.index.names[entry], data) != kind) {
    err << "avdtool: " << EntryLabel(archive.index, entry) << " is not a " << noun << "\n";
    return false;
  }
  return true;
}

}  // namespace trh2avd::avdtool
