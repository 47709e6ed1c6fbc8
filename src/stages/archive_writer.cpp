#include "stages/archive_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <numeric>

#include "common/bytes.h"
#include "common/program_name.h"
#include "platform/owned_file.h"
#include "platform/temp_file_guard.h"

namespace trh2avd {
namespace {

constexpr size_t kCopyChunk = 0x100000;

// Room for one more element, growing as push_back would (reserving size + 1
// each time would copy the whole vector for every entry).
template <typename Element>
void ReserveOneMore(std::vector<Element>& elements) {
  if (elements.size() == elements.capacity()) elements.reserve(elements.size() * 2 + 16);
}

// The entry's name as messages show it.
std::string ShownName(std::string_view name) { return std::string(name.substr(0, name.find('\0'))); }

}  // namespace

ArchiveWriter::ArchiveWriter(ProblemLog& problems, unsigned jobs, CompressionPool::ThreadStarter start_thread)
    : problems_(problems),
      jobs_(std::max(jobs, 1u)),
      start_thread_(std::move(start_thread)),
      HeaderBuffer(MakeArchiveHeader()) {}

ArchiveWriter::~ArchiveWriter() {
  pool_.reset();  // entries still pending are dropped; the workers end first
  // A run that ends without its archive leaves nothing behind, unless a
  // script could not be translated (its scenarios stay for a look).
  if (TempDataFile.IsOpen() && !keep_temp_data_) {
    RemoveTempData();
  } else if (!TempDataPath.empty()) {
    ReleaseTempFile(TempDataPath);
  }
  CloseTempData();
}

// The name goes while the lock is still held: a conversion that starts
// meanwhile either waits for the lock on this file and then sees it gone
// (and makes its own), or finds no file at all; never a nameless one.
void ArchiveWriter::RemoveTempData() {
  RemoveFile(TempDataPath);
  ReleaseTempFile(TempDataPath);
  CloseTempData();
}

void ArchiveWriter::CloseTempData() { TempDataFile.Close(); }

bool ArchiveWriter::BeginArchive(const std::string& folder) {
  pool_.reset();  // entries of an earlier archive are dropped
  CloseTempData();
  temp_data_length_ = 0;
  failed_ = true;
  ArchiveDirectory.clear();
  taken_names_.clear();
  if (jobs_ > 1) StartPool();
  // Compressing on this thread needs the compressor from the first entry
  // on; with workers it is made only for an entry too large for them.
  if (!pool_ && !compressor_) compressor_ = std::make_unique<Lzo1x999Compressor>();
  TempDataPath = folder + "tmp.dat";
  // Opened without truncating: the lock must be ours before the data of a
  // conversion that may still be running is touched. Until the file is
  // registered for removal, a signal must wait: it would leave it behind.
  const SignalHold hold;
  if (!OpenLockedTempData()) return false;
  if (!TempDataFile.Truncate()) {
    problems_.Report(ProblemKind::kCannotWrite, TempDataPath, TempDataPath.c_str(), TempDataFile.ErrorText().c_str());
    CloseTempData();
    return false;
  }
  RegisterTempFile(TempDataPath);
  failed_ = false;
  return true;
}

void ArchiveWriter::StartPool() {
  pool_ = std::make_unique<CompressionPool>(jobs_, start_thread_);
  if (pool_->StartFailure().empty()) return;
  // A memory or thread limit gives fewer threads than asked for: the run
  // goes on with some (or alone); only the time it takes changes.
  const unsigned workers = pool_->Workers();
  char line[320];
  if (workers == 0) {
    std::snprintf(line, sizeof line,
                  "no compression worker could be started (%s); compressing on the run's own thread\n",
                  pool_->StartFailure().c_str());
    pool_.reset();
  } else {
    std::snprintf(line, sizeof line, "only %u of %u compression workers could be started (%s); going on with %u\n",
                  workers, jobs_, pool_->StartFailure().c_str(), workers);
  }
  problems_.Output().WriteNote(std::string(kProgramPrefix) + line);
}

bool ArchiveWriter::OpenLockedTempData() {
  switch (OpenLocked(TempDataPath, TempDataFile)) {
    case LockedOpen::kOpened:
      return true;
    case LockedOpen::kCannotOpen:
      problems_.Report(ProblemKind::kCannotCreate, TempDataPath, TempDataPath.c_str(), TempDataFile.ErrorText().c_str());
      return false;
    case LockedOpen::kNotRegular:
      problems_.Report(ProblemKind::kCannotCreate, TempDataPath, TempDataPath.c_str(), "not a regular file");
      return false;
    case LockedOpen::kInUse:
      problems_.Report(ProblemKind::kTempInUse, TempDataPath, TempDataPath.c_str());
      return false;
  }
  return false;
}

void ArchiveWriter::FailCollecting() {
  problems_.Report(ProblemKind::kCannotWrite, TempDataPath, TempDataPath.c_str(), TempDataFile.ErrorText().c_str());
  failed_ = true;
  RemoveTempData();
}

int ArchiveWriter::AddArchiveEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source) {
  return AddEntry(name, data, source, nullptr);
}

int ArchiveWriter::HandOverArchiveEntry(std::string_view name, std::vector<uint8_t>& data, std::string_view source) {
  return AddEntry(name, data, source, &data);
}

int ArchiveWriter::AddEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source,
                            std::vector<uint8_t>* owner) {
  if (failed_) return kEntryRefused;
  // The problems of entries added earlier come first.
  if (pool_ && !TakeOutCompressed(false)) return kEntryRefused;
  const std::string shown = ShownName(name);
  if (source.empty()) source = shown;
  if (NameTaken(name, source)) return kEntryRefused;
  if (EntryCount() >= kMaxArchiveEntries) {
    problems_.Report(ProblemKind::kArchiveFull, source, kMaxArchiveEntries, shown.c_str());
    return kEntryRefused;
  }
  if (data.size() > std::numeric_limits<uint32_t>::max()) {
    problems_.Report(ProblemKind::kEntryTooLarge, source, shown.c_str());
    return kEntryRefused;
  }

  // A large entry (a big data file) is not copied into the pool: the entries
  // before it are written, then it is compressed right here. Memory stays
  // at the entry and its packed form, whatever the number of jobs.
  if (pool_ && data.size() > CompressionPool::kKeptBufferBytes && !WritePendingEntries()) return kEntryRefused;
  if (pool_ && data.size() <= CompressionPool::kKeptBufferBytes) {
    // The oldest entry makes room when the pool is full.
    while (pool_->Full()) {
      if (!TakeOutOldest(true)) return kEntryRefused;
    }
    CompressionPool::Slot& slot = pool_->NextSlot();
    if (owner != nullptr) {
      slot.data.swap(*owner);  // the slot's last buffer goes back to the stage
    } else {
      slot.data.assign(data.begin(), data.end());
    }
    slot.name.assign(name);
    slot.source.assign(source);
    pool_->Submit();
    return static_cast<int>(EntryCount());
  }

  if (!compressor_) compressor_ = std::make_unique<Lzo1x999Compressor>();
  size_t packed_size = 0;
  const int result = compressor_->Compress(data, PackBuffer, packed_size);
  if (result != 0) {
    problems_.Report(ProblemKind::kCompressionFailed, source, shown.c_str(), result);
    return kEntryRefused;
  }
  const Appended appended = AppendEntry(name, source, std::span(PackBuffer).first(packed_size), data.size());
  // The buffer of one big entry is not kept for the small ones after it.
  if (PackBuffer.capacity() > CompressionPool::kKeptBufferBytes) std::vector<uint8_t>().swap(PackBuffer);
  return appended == Appended::kAppended ? static_cast<int>(EntryCount()) : kEntryRefused;
}

ArchiveWriter::Appended ArchiveWriter::AppendEntry(std::string_view name, std::string_view source,
                                                   std::span<const uint8_t> packed, size_t unpacked_size) {
  if (packed.size() > RemainingCapacity()) {
    problems_.Report(ProblemKind::kEntryTooLarge, source, ShownName(name).c_str());
    return Appended::kRefused;
  }
  // Everything that may run out of memory happens before the write: once
  // the data is in "tmp.dat" its record must follow, or the offsets of all
  // later entries would be wrong.
  ReserveOneMore(ArchiveDirectory);
  if (!TempDataFile.WriteAll(packed)) {
    FailCollecting();
    return Appended::kFailed;
  }
  ArchiveDirEntry entry;
  entry.Name = MakeEntryName(name);
  entry.DataOffset = static_cast<uint32_t>(temp_data_length_);
  entry.PackedSize = static_cast<uint32_t>(packed.size());
  entry.UnpackedSize = static_cast<uint32_t>(unpacked_size);
  temp_data_length_ += packed.size();
  ArchiveDirectory.push_back(entry);
  if (entry_written_hook_) entry_written_hook_(ArchiveDirectory.size());
  return Appended::kAppended;
}

bool ArchiveWriter::TakeOutOldest(bool wait) {
  CompressionPool::Slot* slot = pool_->Oldest(wait);
  if (slot == nullptr) return false;
  if (slot->result != 0) {
    problems_.Report(ProblemKind::kCompressionFailed, slot->source, ShownName(slot->name).c_str(), slot->result);
  } else if (AppendEntry(slot->name, slot->source, std::span(slot->packed).first(slot->packed_size),
                         slot->data.size()) == Appended::kFailed) {
    pool_.reset();  // the entries after the failed one can no longer be stored
    return false;
  }
  pool_->ReleaseOldest();
  return true;
}

bool ArchiveWriter::TakeOutCompressed(bool wait_for_all) {
  while (pool_ && TakeOutOldest(wait_for_all)) {
  }
  return !failed_;
}

bool ArchiveWriter::WritePendingEntries() { return TakeOutCompressed(true); }

uint64_t ArchiveWriter::RemainingCapacity() const {
  const uint64_t used = kArchiveHeaderSize + kArchiveDirEntrySize * (uint64_t{ArchiveDirectory.size()} + 1) +
                        temp_data_length_;
  const uint64_t limit = std::numeric_limits<uint32_t>::max();
  return used >= limit ? 0 : limit - used;
}

bool ArchiveWriter::NameTaken(std::string_view name, std::string_view source) {
  const auto field = MakeEntryName(name);
  const auto [place, added] = taken_names_.try_emplace(field, source);
  if (added) return false;
  problems_.Report(ProblemKind::kNameCollision, source, std::string(source).c_str(),
                   reinterpret_cast<const char*>(field.data()), place->second.c_str());
  problems_.SetDetail(std::string("its entry name ") + reinterpret_cast<const char*>(field.data()) +
                      " is already taken by " + place->second);
  return true;
}

bool ArchiveWriter::FinishArchive(const std::string& archive_path) {
  if (failed_ || !TempDataFile.IsOpen() || !WritePendingEntries()) return false;
  pool_.reset();  // every entry is written: the workers are done

  // Names are unique (a later entry of a taken name is never added).
  std::vector<size_t> order(ArchiveDirectory.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return NameLess(ArchiveDirectory[a], ArchiveDirectory[b]); });
  std::vector<ArchiveDirEntry> sorted;
  sorted.reserve(order.size());
  for (size_t index : order) sorted.push_back(ArchiveDirectory[index]);
  ArchiveDirectory = std::move(sorted);

  const uint64_t data_start = kArchiveHeaderSize + kArchiveDirEntrySize * uint64_t{ArchiveDirectory.size()};
  if (data_start + temp_data_length_ > std::numeric_limits<uint32_t>::max()) {
    problems_.Report(ProblemKind::kArchiveTooLarge, archive_path, archive_path.c_str());
    return false;
  }
  for (ArchiveDirEntry& entry : ArchiveDirectory) entry.DataOffset += static_cast<uint32_t>(data_start);
  PutU16LE(HeaderBuffer, kEntryCountOffset, static_cast<uint16_t>(ArchiveDirectory.size()));

  // Written under a temporary name and renamed only when complete, so a
  // failed run never leaves a partial archive or replaces a good one.
  PartFile partial(archive_path + std::string(kPartialSuffix));
  if (!WriteArchiveFile(partial)) return false;
  switch (partial.Commit(archive_path)) {
    case PartFile::Committed::kCommitted:
      break;
    case PartFile::Committed::kNotFlushed:
      problems_.Report(ProblemKind::kCannotWrite, partial.Path(), partial.Path().c_str(), partial.ErrorText().c_str());
      return false;
    case PartFile::Committed::kTargetNotRegular:
      problems_.Report(ProblemKind::kCannotCreate, archive_path, archive_path.c_str(), "not a regular file");
      return false;
    case PartFile::Committed::kNotRenamed:
      problems_.Report(ProblemKind::kCannotCreate, archive_path, archive_path.c_str(), partial.ErrorText().c_str());
      return false;
  }
  archive_size_ = kArchiveHeaderSize + kArchiveDirEntrySize * uint64_t{ArchiveDirectory.size()} + temp_data_length_;
  RemoveTempData();
  return true;
}

bool ArchiveWriter::WriteArchiveFile(PartFile& partial) {
  if (!partial.IsOpen()) {
    problems_.Report(ProblemKind::kCannotCreate, partial.Path(), partial.Path().c_str(), partial.ErrorText().c_str());
    return false;
  }
  bool written = partial.Write(HeaderBuffer);
  std::array<uint8_t, kArchiveDirEntrySize> record;
  for (const ArchiveDirEntry& entry : ArchiveDirectory) {
    if (!written) break;
    WriteDirEntry(entry, record);
    written = partial.Write(record);
  }
  if (written) {
    if (!TempDataFile.SeekToStart()) {
      problems_.Report(ProblemKind::kCannotReadTemp, TempDataPath, TempDataPath.c_str(), TempDataFile.ErrorText().c_str());
      return false;
    }
    if (PackBuffer.size() < kCopyChunk) PackBuffer.resize(kCopyChunk);
    uint64_t left = temp_data_length_;
    while (written && left > 0) {
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, kCopyChunk));
      if (!TempDataFile.ReadAll(std::span(PackBuffer).first(chunk))) {
        problems_.Report(ProblemKind::kCannotReadTemp, TempDataPath, TempDataPath.c_str(), TempDataFile.ErrorText().c_str());
        return false;
      }
      written = partial.Write(std::span(PackBuffer).first(chunk));
      left -= chunk;
    }
  }
  if (!written) {
    problems_.Report(ProblemKind::kCannotWrite, partial.Path(), partial.Path().c_str(), partial.ErrorText().c_str());
    return false;
  }
  return true;
}

}  // namespace trh2avd
