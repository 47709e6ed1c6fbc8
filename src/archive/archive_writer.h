#pragma once
// Collects compressed entries in "tmp.dat" beside the archive while the
// stages run, keeps the directory in memory, and at the end assembles the
// archive: header, sorted directory, then the collected data.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_format.h"
#include "archive/lzo_codec.h"
#include "common/problem_log.h"

namespace trh2avd {

class ArchiveWriter {
 public:
  // Returned by AddArchiveEntry when the entry was not added.
  static constexpr int kEntryRefused = -100;
  // The temporary name the archive is written under until it is complete.
  static constexpr std::string_view kPartialSuffix = ".part";

  explicit ArchiveWriter(ProblemLog& problems);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // folder ends in "/". Initialises the compressor and creates "tmp.dat"
  // there: never through a symbolic link, and only while no other
  // conversion holds it (a lock on the file, taken before it is emptied).
  bool BeginArchive(const std::string& folder);
  // Compresses the data at once and appends it to "tmp.dat". Returns the new
  // entry count, or a negative code when the entry was not added (which has
  // been reported against `source`, the file the entry was made from). The
  // first failed write removes "tmp.dat" and fails the writer for good.
  int AddArchiveEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source = {});
  // Leaves "tmp.dat" behind when the writer ends without its archive (after
  // a script that could not be translated); otherwise it is removed.
  void KeepTempData() { keep_temp_data_ = true; }
  // True once the archive can no longer be written; the stages stop.
  bool Failed() const { return failed_; }
  // The packed bytes one more entry may have before the archive's 32-bit
  // offsets run out.
  uint64_t RemainingCapacity() const;
  // Writes the archive to `archive_path` (completely, or not at all), its
  // header with the entry count. False when the archive was not written.
  bool FinishArchive(const std::string& archive_path);

  const std::vector<ArchiveDirEntry>& Directory() const { return ArchiveDirectory; }
  const ArchiveHeader& Header() const { return HeaderBuffer; }
  // Bytes of the archive written last.
  uint64_t ArchiveSize() const { return archive_size_; }

 private:
  bool WriteArchiveFile(const std::string& partial_path);
  int CreatePartialFile(const std::string& partial_path);
  void FailCollecting();
  void ReportNameCollisions(const std::vector<size_t>& order);
  bool OpenLockedTempData();
  void RemoveTempData();
  void CloseTempData();

  ProblemLog& problems_;
  ArchiveHeader HeaderBuffer;
  Lzo1x999Compressor compressor_;
  std::string TempDataPath;
  int TempDataFile = -1;  // a descriptor, so every write's failure is seen at once
  uint64_t temp_data_length_ = 0;
  bool failed_ = false;
  bool keep_temp_data_ = false;
  std::vector<ArchiveDirEntry> ArchiveDirectory;
  std::vector<std::string> sources_;  // the file each entry was made from, by order of addition
  std::vector<uint8_t> PackBuffer;
  uint64_t archive_size_ = 0;
};

}  // namespace trh2avd
