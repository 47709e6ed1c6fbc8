#pragma once
// An archive file held in memory with its directory read, for the tool's
// commands. Entries are restored one at a time into a buffer the caller
// reuses, so a command never holds more than one restored entry.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "avdtool/entry_kind.h"

namespace trh2avd::avdtool {

struct LoadedArchive {
  std::string path;
  std::vector<uint8_t> file;
  ArchiveIndex index;
  // "truncated: the directory needs N bytes, the file has M" when the file
  // is shorter than its directory; empty when the directory is whole. The records that lie in the file are read all the same.
  std::string directory_fault;

  size_t EntryCount() const { return index.directory.size(); }
  bool Restore(size_t entry, std::vector<uint8_t>& data, std::string& error) const {
    return RestoreEntry(file, index, entry, data, error);
  }
  // The entries stored under `name` (compared with ASCII letters upper-cased).
  std::vector<size_t> Find(std::string_view name) const;
  // The entries whose names a shell wildcard ("*.PDT", "SEEN00?.TXT")
  // matches, letters compared upper-cased.
  std::vector<size_t> Match(std::string_view pattern) const;
};

// Reads the file and its directory. False, with the reason in `error`, when
// the file cannot be read or is no archive ("not an archive: PATH (why)").
bool LoadArchive(const std::string& path, LoadedArchive& archive, std::string& error);

// LoadArchive for a command that goes on with what the file holds: a file
// it cannot read gives false; a directory that is not whole is told on
// `err` and sets `status` to 1.
bool LoadArchiveForCommand(const std::string& path, LoadedArchive& archive, std::ostream& err, int& status);

// For a command on one entry: loads the archive, finds the entry named
// `name`, restores it into `data` and checks that it is of `kind` (`noun`
// names that kind in the message). False after telling `err` why.
bool RestoreNamedEntry(const std::string& archive_path, const std::string& name, EntryKind kind, const char* noun,
                       LoadedArchive& archive, size_t& entry, std::vector<uint8_t>& data, std::ostream& err);

}  // namespace trh2avd::avdtool
