/*
 * Builds the archive in two phases. AddArchiveEntry compresses each entry into PackBuffer and
 * appends it to "tmp.dat", recording a directory record whose DataOffset counts from the start of
 * that file. FinishArchive then sorts the directory, shifts every offset past the header and
 * directory, and writes header, records and the copied temporary data to a ".part" file that is
 * renamed into place. BeginArchive must come first, and any failed write to "tmp.dat" sets
 * temp_data_damaged_, which makes FinishArchive refuse the archive.
 */
#include "archive/archive_writer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "common/bytes.h"
#include "platform/file_reader.h"

namespace trh2avd {
namespace {

// The final copy moves "tmp.dat" in 1 MiB chunks through PackBuffer.
constexpr size_t kCopyChunk = 0x100000;

bool WriteAll(std::FILE* file, const void* data, size_t length) {
  // A zero length succeeds without calling fwrite, so an empty entry never counts as a failed
  // write.
  return length == 0 || std::fwrite(data, 1, length, file) == length;
}

}  // namespace

// HeaderBuffer starts as the game's header with EntryCount 0; FinishArchive fills in the count.
ArchiveWriter::ArchiveWriter(ProblemLog& problems) : problems_(problems), HeaderBuffer(MakeArchiveHeader()) {}

ArchiveWriter::~ArchiveWriter() {
  if (TempDataFile != nullptr) std::fclose(TempDataFile);
}

bool ArchiveWriter::BeginArchive(const std::string& folder) {
  if (!compressor_.Init()) return false;
  // The name is appended directly, so folder must end in a separator; "wb" empties any existing
  // "tmp.dat".
  TempDataPath = folder + "tmp.dat";
  TempDataFile = std::fopen(TempDataPath.c_str(), "wb");
  temp_data_length_ = 0;
  temp_data_damaged_ = false;
  // Length, damage flag and directory describe only the "tmp.dat" just opened.
  ArchiveDirectory.clear();
  return TempDataFile != nullptr;
}

void ArchiveWriter::ReportTempWriteFailure() {
  // Only the first failure is reported; entries keep being accepted, but the archive is already
  // doomed.
  if (!temp_data_damaged_) {
    problems_.Report(ProblemKind::kCannotWrite, TempDataPath, TempDataPath.c_str(), LastErrorText().c_str());
  }
  temp_data_damaged_ = true;
}

int ArchiveWriter::AddArchiveEntry(std::string_view name, std::span<const uint8_t> data, std::string_view source) {
  // Reports show the name up to its first NUL, and it stands in for source when none is given.
  const std::string shown(name.substr(0, name.find('\0')));
  if (source.empty()) source = shown;
  if (ArchiveDirectory.size() >= kMaxArchiveEntries) {
    problems_.Report(ProblemKind::kArchiveFull, source, kMaxArchiveEntries, shown.c_str());
    return kEntryRefused;
  }
  // UnpackedSize is a u32 field, so larger data cannot be recorded.
  if (data.size() > std::numeric_limits<uint32_t>::max()) {
    problems_.Report(ProblemKind::kEntryTooLarge, source, shown.c_str());
    return kEntryRefused;
  }
  size_t packed_size = 0;
  const int result = compressor_.Compress(data, PackBuffer, packed_size);
  if (result != 0) {
    problems_.Report(ProblemKind::kCompressionFailed, source, shown.c_str(), result);
    return kEntryRefused;
  }

  ArchiveDirEntry entry;
  entry.Name = MakeEntryName(name);
  // The offset is still relative to "tmp.dat"; FinishArchive's total-size check is what keeps
  // every shifted offset within 32 bits.
  entry.DataOffset = static_cast<uint32_t>(temp_data_length_);
  entry.PackedSize = static_cast<uint32_t>(packed_size);
  entry.UnpackedSize = static_cast<uint32_t>(data.size());
  if (TempDataFile == nullptr || !WriteAll(TempDataFile, PackBuffer.data(), packed_size)) {
    ReportTempWriteFailure();
  }
  // The length grows even after a failed write, so later offsets stay consistent with the records.
  temp_data_length_ += packed_size;
  ArchiveDirectory.push_back(entry);
  // Returns the new count, 1 for the first entry, so success is always positive and never
  // kEntryRefused.
  return static_cast<int>(ArchiveDirectory.size());
}

bool ArchiveWriter::FinishArchive(const std::string& archive_path) {
  if (TempDataFile == nullptr) return false;
  // fclose flushes buffered data, so a late write error can first show here.
  const bool closed = std::fclose(TempDataFile) == 0;
  TempDataFile = nullptr;
  if (!closed) ReportTempWriteFailure();
  if (temp_data_damaged_) return false;

  // A stable sort keeps entries of equal names in their order of addition.
  std::stable_sort(ArchiveDirectory.begin(), ArchiveDirectory.end(), NameLess);
  // E.g. 3 entries: data_start = 64 + 3 * 32 = 160, and each DataOffset grows by 160.
  const uint64_t data_start =
      kArchiveHeaderSize + kArchiveDirEntrySize * uint64_t{ArchiveDirectory.size()};
  if (data_start + temp_data_length_ > std::numeric_limits<uint32_t>::max()) {
    problems_.Report(ProblemKind::kArchiveTooLarge, archive_path, archive_path.c_str());
    return false;
  }
  for (ArchiveDirEntry& entry : ArchiveDirectory) {
    entry.DataOffset += static_cast<uint32_t>(data_start);
  }
  // The count fits the u16 field because AddArchiveEntry refuses entries beyond
  // kMaxArchiveEntries.
  PutU16LE(HeaderBuffer, kEntryCountOffset, static_cast<uint16_t>(ArchiveDirectory.size()));

  // Written under a temporary name and renamed only when complete, so a
  // failed run never leaves a partial archive or replaces a good one.
  const std::string partial_path = archive_path + std::string(kPartialSuffix);
  if (!WriteArchiveFile(partial_path)) {
    std::remove(partial_path.c_str());
    return false;
  }
  if (std::rename(partial_path.c_str(), archive_path.c_str()) != 0) {
    problems_.Report(ProblemKind::kCannotCreate, archive_path, archive_path.c_str(), LastErrorText().c_str());
    std::remove(partial_path.c_str());
    return false;
  }
  // "tmp.dat" is removed only once the archive is in place; on every failure path above it is left
  // behind.
  std::remove(TempDataPath.c_str());
  return true;
}

bool ArchiveWriter::WriteArchiveFile(const std::string& partial_path) {
  std::FILE* archive = std::fopen(partial_path.c_str(), "wb");
  if (archive == nullptr) {
    problems_.Report(ProblemKind::kCannotCreate, partial_path, partial_path.c_str(), LastErrorText().c_str());
    return false;
  }
  // Once a write fails, the loop breaks before writing the next record and ok stays false to the
  // end.
  bool ok = WriteAll(archive, HeaderBuffer.data(), HeaderBuffer.size());
  std::array<uint8_t, kArchiveDirEntrySize> record;
  for (const ArchiveDirEntry& entry : ArchiveDirectory) {
    if (!ok) break;
    WriteDirEntry(entry, record);
    ok = WriteAll(archive, record.data(), record.size());
  }

  if (ok) {
    std::FILE* temp = std::fopen(TempDataPath.c_str(), "rb");
    if (temp == nullptr) {
      problems_.Report(ProblemKind::kCannotReadTemp, TempDataPath, TempDataPath.c_str(), LastErrorText().c_str());
      std::fclose(archive);
      return false;
    }
    // PackBuffer is reused as the copy buffer and grown to at least one chunk.
    if (PackBuffer.size() < kCopyChunk) PackBuffer.resize(kCopyChunk);
    uint64_t left = temp_data_length_;
    while (left > 0) {
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, kCopyChunk));
      // A short read without a stream error means "tmp.dat" holds less than temp_data_length_.
      if (std::fread(PackBuffer.data(), 1, chunk, temp) != chunk) {
        problems_.Report(ProblemKind::kCannotReadTemp, TempDataPath, TempDataPath.c_str(),
                         std::ferror(temp) ? LastErrorText().c_str() : "file is shorter than written");
        std::fclose(temp);
        std::fclose(archive);
        return false;
      }
      if (!WriteAll(archive, PackBuffer.data(), chunk)) {
        ok = false;
        break;
      }
      left -= chunk;
    }
    std::fclose(temp);
  }

  // The data is flushed and synced to disk before the rename makes it the archive.
  ok = ok && std::fflush(archive) == 0 && fsync(fileno(archive)) == 0;
  // errno is saved so that fclose cannot replace the reason for an earlier failure.
  const int saved = errno;
  ok = (std::fclose(archive) == 0) && ok;
  if (!ok) {
    // When the earlier steps set no errno, whatever fclose set is reported.
    errno = saved != 0 ? saved : errno;
    problems_.Report(ProblemKind::kCannotWrite, partial_path, partial_path.c_str(), LastErrorText().c_str());
  }
  return ok;
}

}  // namespace trh2avd
