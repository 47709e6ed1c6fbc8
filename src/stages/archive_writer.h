#pragma once
// Collects compressed entries in "tmp.dat" beside the archive while the
// stages run, keeps the directory in memory, and at the end assembles the
// archive: header, sorted directory, then the collected data.

#include <array>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_format.h"
#include "archive/lzo_codec.h"
#include "platform/owned_file.h"
#include "reporting/problem_log.h"
#include "stages/compression_pool.h"

namespace trh2avd {

class ArchiveWriter {
 public:
  // Returned by AddArchiveEntry when the entry was not added.
  static constexpr int kEntryRefused = -100;
  // The temporary name the archive is written under until it is complete.
  static constexpr std::string_view kPartialSuffix = ".part";

  // Called on the producer's thread each time an entry reaches "tmp.dat",
  // with the number of entries written so far.
  using EntryWrittenHook = std::function<void(size_t written)>;

  // With `jobs` above 1, entries are compressed by that many worker threads
  // while the caller goes on; with 1 (or 0) each is compressed at once on
  // the caller's thread. When the system gives fewer threads, the writer
  // says so in one line and goes on with those it has, or alone. The
  // archive is the same byte for byte either way.
  explicit ArchiveWriter(ProblemLog& problems, unsigned jobs = 1,
                         CompressionPool::ThreadStarter start_thread = {});
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // folder ends in "/". Creates "tmp.dat" there: never through a symbolic
  // link, and only while no other conversion holds it (a lock on the file,
  // taken before it is emptied).
  bool BeginArchive(const std::string& folder);
  // Takes a copy of the data, compresses it and appends it to "tmp.dat" in
  // order of addition: at once with one job, otherwise once a worker has
  // compressed it, at a later call on this thread. Returns the new entry
  // count (entries added and not lost), or a negative code when the entry
  // was not added (which has been reported against `source`, the file the
  // entry was made from): among them an entry whose name an earlier entry
  // already has, so every name in the archive is unique. Problems of earlier entries found meanwhile are
  // reported first. The first failed write removes "tmp.dat" and fails the
  // writer for good; it is seen here at the latest.
  int AddArchiveEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source = {});
  // AddArchiveEntry for a stage that builds each entry in a buffer of its
  // own: the bytes of `data` are taken instead of copied, and `data` comes
  // back as a buffer to build the next entry in (what it holds is left
  // unspecified).
  int HandOverArchiveEntry(std::string_view name, std::vector<uint8_t>& data, std::string_view source = {});
  // Leaves "tmp.dat" behind when the writer ends without its archive (after
  // a script that could not be translated); otherwise it is removed.
  void KeepTempData() { keep_temp_data_ = true; }
  // The packed bytes one more entry may have before the archive's 32-bit
  // offsets run out.
  uint64_t RemainingCapacity() const;
  // Waits for every entry added so far and writes it to "tmp.dat"
  // (reporting its problems). False when the writer has failed. Entries
  // still pending when the writer is destroyed are dropped.
  bool WritePendingEntries();
  // True once the archive can no longer be written; the stages stop.
  bool Failed() const { return failed_; }
  // Writes the pending entries, then the archive to `archive_path`
  // (completely, or not at all), its header with the entry count. False when
  // the archive was not written.
  bool FinishArchive(const std::string& archive_path);

  void SetEntryWrittenHook(EntryWrittenHook hook) { entry_written_hook_ = std::move(hook); }
  // Entries added and not lost: those written and those still pending.
  size_t EntryCount() const { return ArchiveDirectory.size() + (pool_ ? pool_->Pending() : 0); }
  // The entries written to "tmp.dat" in order of addition; after
  // FinishArchive, the archive's sorted directory.
  const std::vector<ArchiveDirEntry>& Directory() const { return ArchiveDirectory; }
  const ArchiveHeader& Header() const { return HeaderBuffer; }
  // Bytes of the archive written last.
  uint64_t ArchiveSize() const { return archive_size_; }

 private:
  void StartPool();
  // Both ways of adding; `owner`, when given, holds exactly `data` and
  // may give its buffer away.
  int AddEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source,
               std::vector<uint8_t>* owner);
  // Header, directory and the collected data; false when any of it could
  // not be written (reported).
  bool WriteArchiveFile(PartFile& partial);
  void FailCollecting();
  // Appends one compressed entry to "tmp.dat" and records it: kAppended;
  // kRefused when the archive cannot take it (reported; the run goes on);
  // kFailed when the write failed (reported; the writer has failed).
  enum class Appended { kAppended, kRefused, kFailed };
  Appended AppendEntry(std::string_view name, std::string_view source, std::span<const uint8_t> packed,
                       size_t unpacked_size);
  // Writes the oldest pending entry once compressed (waiting for it with
  // `wait`), or reports its failed compression. False when none was ready,
  // or its write failed.
  bool TakeOutOldest(bool wait);
  // Takes out every entry compressed so far, or with `wait_for_all` every
  // pending one. False when the writer has failed.
  bool TakeOutCompressed(bool wait_for_all);
  // True when an entry of this name was added before; the later file is
  // reported as left out, naming the file that holds the name.
  bool NameTaken(std::string_view name, std::string_view source);
  bool OpenLockedTempData();
  void RemoveTempData();
  void CloseTempData();

  ProblemLog& problems_;
  unsigned jobs_;
  CompressionPool::ThreadStarter start_thread_;
  ArchiveHeader HeaderBuffer;
  // The compressor of the run's own thread: made by BeginArchive when there
  // are no workers, otherwise only for the first entry too large for them
  // (its work memory is large, and with workers it is seldom needed).
  std::unique_ptr<Lzo1x999Compressor> compressor_;
  std::string TempDataPath;
  FileHandle TempDataFile;  // a descriptor, so every write's failure is seen at once
  uint64_t temp_data_length_ = 0;
  bool failed_ = false;
  bool keep_temp_data_ = false;
  std::vector<ArchiveDirEntry> ArchiveDirectory;
  // Every entry name added (written or pending), with the file it was made
  // from: the first entry of a name is the one the archive keeps.
  std::map<std::array<uint8_t, kArchiveNameField>, std::string> taken_names_;
  std::vector<uint8_t> PackBuffer;
  uint64_t archive_size_ = 0;
  EntryWrittenHook entry_written_hook_;
  std::unique_ptr<CompressionPool> pool_;  // with more than one job, from BeginArchive on
};

}  // namespace trh2avd
