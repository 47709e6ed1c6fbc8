// Any bytes as an archive, read both ways the tools read one: whole
// (ReadArchive) and record by record (ReadArchiveIndex, CheckEntryExtent,
// RestoreEntry into one reused buffer). Nothing is read outside the file,
// the two ways agree, a restored entry has exactly its claimed size, and
// what is restored, one way or the other, never exceeds what the file's
// bytes can produce.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/lzo_codec.h"
#include "fuzz_checks.h"

using namespace trh2avd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const uint64_t restorable = ArchiveRestorableBound(file.size());

  ArchiveIndex index;
  std::string index_error;
  const bool index_whole = ReadArchiveIndex(file, index, index_error);
  fuzz::Require(index_whole == index_error.empty());
  fuzz::Require(index.names.size() == index.directory.size());
  fuzz::Require(index.directory.size() <= index.declared_count);
  fuzz::Require(!index_whole || index.directory.size() == index.declared_count);

  static std::vector<uint8_t> entry_data;
  bool every_entry_restored = index_whole;
  bool names_terminated = true;
  uint64_t claimed_total = 0;
  uint64_t restored_one_by_one = 0;
  for (size_t i = 0; i < index.directory.size(); ++i) {
    names_terminated = names_terminated && index.directory[i].Name[kArchiveNameField - 1] == 0;
    claimed_total += index.directory[i].UnpackedSize;
    fuzz::Require(!EntryLabel(index, i).empty());
    const bool extent_fits = CheckEntryExtent(index, i).empty();
    std::string error;
    const bool restored = RestoreEntry(file, index, i, entry_data, error);
    fuzz::Require(restored == error.empty());
    fuzz::Require(!restored || extent_fits);
    if (restored) {
      fuzz::Require(entry_data.size() == index.directory[i].UnpackedSize);
      restored_one_by_one += entry_data.size();
    }
    every_entry_restored = every_entry_restored && restored;
  }
  // Records naming the same packed bytes each pass on their own; together
  // they must not restore more than the whole file can.
  fuzz::Require(restored_one_by_one <= restorable);

  const std::vector<uint8_t> bytes(file.begin(), file.end());
  ArchiveContents contents;
  std::string error;
  const bool read = ReadArchive(bytes, contents, error);
  fuzz::Require(read == error.empty());
  // ReadArchive also refuses names without a terminator, and entries that
  // together claim more than the file can restore (records sharing bytes).
  fuzz::Require(read == (every_entry_restored && names_terminated && claimed_total <= restorable));
  if (read) {
    fuzz::Require(contents.directory.size() == index.declared_count);
    fuzz::Require(contents.names.size() == contents.directory.size());
    fuzz::Require(contents.data.size() == contents.directory.size());
    uint64_t restored_total = 0;
    for (size_t i = 0; i < contents.data.size(); ++i) {
      fuzz::Require(contents.data[i].size() == contents.directory[i].UnpackedSize);
      restored_total += contents.data[i].size();
    }
    // Each entry's bytes can produce at most 255 times their length; the
    // entries together, no more than the whole file can.
    fuzz::Require(restored_total <= restorable);
  }
  return 0;
}
