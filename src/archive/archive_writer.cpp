#include "archive/archive_writer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "common/bytes.h"
#include "common/text.h"
#include "platform/file_reader.h"

namespace trh2avd {
namespace {

constexpr size_t kCopyChunk = 0x100000;

bool WriteAll(std::FILE* file, const void* data, size_t length) {
  return length == 0 || std::fwrite(data, 1, length, file) == length;
}

}  // namespace

ArchiveWriter::ArchiveWriter(Console& console) : console_(console) {}

ArchiveWriter::~ArchiveWriter() {
  if (TempDataFile != nullptr) std::fclose(TempDataFile);
}

bool ArchiveWriter::BeginArchive(const std::string& folder) {
  if (!compressor_.Init()) return false;
  TempDataPath = folder + "tmp.dat";
  TempDataFile = std::fopen(TempDataPath.c_str(), "wb");
  temp_data_length_ = 0;
  temp_data_damaged_ = false;
  ArchiveDirectory.clear();
  return TempDataFile != nullptr;
}

void ArchiveWriter::ReportTempWriteFailure() {
  if (!temp_data_damaged_) {
    console_.Print("********** Cannot write %s : %s\n", TempDataPath.c_str(), LastErrorText().c_str());
  }
  temp_data_damaged_ = true;
}

int ArchiveWriter::AddArchiveEntry(std::string_view name, std::span<const uint8_t> data) {
  const std::string shown(name.substr(0, name.find('\0')));
  if (ArchiveDirectory.size() >= kMaxArchiveEntries) {
    console_.Print("********** Archive is full (%zu entries) : %s not added\n", kMaxArchiveEntries,
                   shown.c_str());
    return kEntryRefused;
  }
  if (data.size() > std::numeric_limits<uint32_t>::max()) {
    console_.Print("********** Too large for the archive : %s not added\n", shown.c_str());
    return kEntryRefused;
  }
  size_t packed_size = 0;
  const int result = compressor_.Compress(data, PackBuffer, packed_size);
  if (result != 0) return result;

  ArchiveDirEntry entry;
  entry.Name = MakeEntryName(name);
  entry.DataOffset = static_cast<uint32_t>(temp_data_length_);
  entry.PackedSize = static_cast<uint32_t>(packed_size);
  entry.UnpackedSize = static_cast<uint32_t>(data.size());
  if (TempDataFile == nullptr || !WriteAll(TempDataFile, PackBuffer.data(), packed_size)) {
    ReportTempWriteFailure();
  }
  temp_data_length_ += packed_size;
  ArchiveDirectory.push_back(entry);
  return static_cast<int>(ArchiveDirectory.size());
}

void ArchiveWriter::AddFileToArchive(const std::string& path) {
  switch (ReadWholeFile(path, file_buffer_)) {
    case ReadStatus::kOk:
      AddArchiveEntry(LastPathComponent(path), file_buffer_);
      return;
    case ReadStatus::kCannotOpen:
      return;
    case ReadStatus::kNoMemory:
      console_.Write("Could not allocate memory.");
      return;
    case ReadStatus::kReadFailed:
      console_.Print("********** Cannot read %s : %s\n", path.c_str(), LastErrorText().c_str());
      return;
  }
}

bool ArchiveWriter::FinishArchive(const std::string& archive_path, ArchiveHeader& header) {
  if (TempDataFile == nullptr) return false;
  const bool closed = std::fclose(TempDataFile) == 0;
  TempDataFile = nullptr;
  if (!closed) ReportTempWriteFailure();
  if (temp_data_damaged_) return false;

  // A stable sort keeps entries of equal names in their order of addition.
  std::stable_sort(ArchiveDirectory.begin(), ArchiveDirectory.end(), NameLess);
  const uint64_t data_start =
      kArchiveHeaderSize + kArchiveDirEntrySize * uint64_t{ArchiveDirectory.size()};
  if (data_start + temp_data_length_ > std::numeric_limits<uint32_t>::max()) {
    console_.Print("********** Archive would exceed 4 GiB : %s not written\n", archive_path.c_str());
    return false;
  }
  for (ArchiveDirEntry& entry : ArchiveDirectory) {
    entry.DataOffset += static_cast<uint32_t>(data_start);
  }
  PutU16LE(header, kEntryCountOffset, static_cast<uint16_t>(ArchiveDirectory.size()));

  // Written under a temporary name and renamed only when complete, so a
  // failed run never leaves a partial archive or replaces a good one.
  const std::string partial_path = archive_path + std::string(kPartialSuffix);
  if (!WriteArchiveFile(partial_path, header)) {
    std::remove(partial_path.c_str());
    return false;
  }
  if (std::rename(partial_path.c_str(), archive_path.c_str()) != 0) {
    console_.Print("********** Cannot create %s : %s\n", archive_path.c_str(), LastErrorText().c_str());
    std::remove(partial_path.c_str());
    return false;
  }
  std::remove(TempDataPath.c_str());
  return true;
}

bool ArchiveWriter::WriteArchiveFile(const std::string& partial_path, const ArchiveHeader& header) {
  std::FILE* archive = std::fopen(partial_path.c_str(), "wb");
  if (archive == nullptr) {
    console_.Print("********** Cannot create %s : %s\n", partial_path.c_str(), LastErrorText().c_str());
    return false;
  }
  bool ok = WriteAll(archive, header.data(), header.size());
  std::array<uint8_t, kArchiveDirEntrySize> record;
  for (const ArchiveDirEntry& entry : ArchiveDirectory) {
    if (!ok) break;
    WriteDirEntry(entry, record);
    ok = WriteAll(archive, record.data(), record.size());
  }

  if (ok) {
    std::FILE* temp = std::fopen(TempDataPath.c_str(), "rb");
    if (temp == nullptr) {
      console_.Print("********** Cannot read %s : %s\n", TempDataPath.c_str(), LastErrorText().c_str());
      std::fclose(archive);
      return false;
    }
    if (PackBuffer.size() < kCopyChunk) PackBuffer.resize(kCopyChunk);
    uint64_t left = temp_data_length_;
    while (left > 0) {
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, kCopyChunk));
      if (std::fread(PackBuffer.data(), 1, chunk, temp) != chunk) {
        console_.Print("********** Cannot read %s : %s\n", TempDataPath.c_str(),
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

  ok = ok && std::fflush(archive) == 0 && fsync(fileno(archive)) == 0;
  const int saved = errno;
  ok = (std::fclose(archive) == 0) && ok;
  if (!ok) {
    errno = saved != 0 ? saved : errno;
    console_.Print("********** Cannot write %s : %s\n", partial_path.c_str(), LastErrorText().c_str());
  }
  return ok;
}

}  // namespace trh2avd
