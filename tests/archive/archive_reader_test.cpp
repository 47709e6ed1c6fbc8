// Reading archives whose sizes and offsets cannot be trusted: each refusal
// names the entry and the offset, and nothing is allocated for a size the
// file cannot back.

#include "archive/archive_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "archive/lzo_codec.h"
#include "common/bytes.h"
#include "support/crafted_archive.h"

namespace trh2avd {
namespace {

// An archive of one entry "A.DAT" holding "hello", as the writer lays it out.
std::vector<uint8_t> OneEntryArchive() {
  // The stream comes from the real compressor, so the packed size written in the record matches
  // the bytes that follow.
  Lzo1x999Compressor compressor;
  const std::vector<uint8_t> data = {'h', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> packed;
  size_t packed_size = 0;
  EXPECT_EQ(compressor.Compress(data, packed, packed_size), 0);
  const ArchiveHeader header = MakeArchiveHeader();
  std::vector<uint8_t> file(header.begin(), header.end());
  // Layout: a 64-byte header with the count at kEntryCountOffset, one 32-byte record at 64 (0x40),
  // then the packed data at 96 (0x60), right after the directory.
  PutU16LE(file, kEntryCountOffset, 1);
  ArchiveDirEntry entry;
  // Given in lower case; ReadsTheEntryBack expects "A.DAT" when it is read back.
  entry.Name = MakeEntryName("a.dat");
  entry.DataOffset = 96;
  entry.PackedSize = static_cast<uint32_t>(packed_size);
  entry.UnpackedSize = 5;
  file.resize(96);
  WriteDirEntry(entry, std::span<uint8_t>(file).subspan(64, 32));
  // Only the first packed_size bytes of the compressor's buffer belong to the stream.
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed_size));
  return file;
}

TEST(ArchiveReaderTest, ReadsTheEntryBack) {
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(ReadArchive(OneEntryArchive(), contents, error)) << error;
  EXPECT_EQ(contents.names, std::vector<std::string>{"A.DAT"});
  EXPECT_EQ(contents.data[0], (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
}

TEST(ArchiveReaderTest, RefusesWhatTheFileCannotHold) {
  // Each case damages a fresh copy of the one-entry archive: offset 12 holds the entry count, and
  // the record at 64 holds a 16-byte name, the data offset at 64+16, the packed size at 64+20 and
  // the unpacked size at 64+24. For example, 3 records would end at 64 + 3 × 32 = 0xA0.
  const struct {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    const char* message;
  } cases[] = {
      {"short header", [](std::vector<uint8_t>& f) { f.resize(40); }, "shorter than the 64-byte header"},
      {"directory past the end", [](std::vector<uint8_t>& f) { PutU16LE(f, 12, 3); },
       "the directory of 3 records ends at 0xA0, past the end of the file"},
      {"offset past the end", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 16, 0x10000); },
       "entry 0 \"A.DAT\" (record at 0x40): data at 0x10000 of "},
      {"packed size past the end", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 20, 0xFFFFFFFF); },
       "entry 0 \"A.DAT\" (record at 0x40): data at 0x60 of 4294967295 bytes runs past the end"},
      {"gigabytes from a few bytes", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 24, 0xFFFFFFF0); },
       "entry 0 \"A.DAT\" (record at 0x40): unpacked size 4294967280 is more than"},
      {"wrong unpacked size", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 24, 6); },
       "entry 0 \"A.DAT\" (record at 0x40): data at 0x60 of"},
      {"damaged stream", [](std::vector<uint8_t>& f) { f[96] ^= 0x55; }, "does not decompress to its 5 bytes"},
      {"unterminated name", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 64, f.begin() + 80, 'N'); },
       "entry 0 \"NNNNNNNNNNNNNNNN\" (record at 0x40): the name is not terminated"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = OneEntryArchive();
    c.damage(file);
    ArchiveContents contents;
    std::string error;
    EXPECT_FALSE(ReadArchive(file, contents, error)) << c.what;
    // The message is matched as a substring, so a case can pin the entry and offset while leaving
    // out what follows, as the data-offset case does with the sizes.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// Entries that share one stream of packed bytes each pass the bound of 255
// bytes per packed byte, but together they restore more than the whole file
// can: a few records more would make a small file claim gigabytes.
TEST(ArchiveReaderTest, RefusesEntriesThatTogetherClaimMoreThanTheFileCanRestore) {
  // 64 KiB of zeros packs into a few bytes, so one small stream can stand for far more unpacked
  // bytes than the file holds.
  Lzo1x999Compressor compressor;
  const std::vector<uint8_t> zeros(65536, 0);
  std::vector<uint8_t> packed;
  size_t packed_size = 0;
  ASSERT_EQ(compressor.Compress(zeros, packed, packed_size), 0);
  packed.resize(packed_size);

  const auto archive_of = [&](std::initializer_list<const char*> names) {
    const ArchiveHeader header = MakeArchiveHeader();
    std::vector<uint8_t> file(header.begin(), header.end());
    PutU16LE(file, kEntryCountOffset, static_cast<uint16_t>(names.size()));
    // Records start right after the header, and the single shared stream follows the last record.
    const size_t data_at = kArchiveHeaderSize + names.size() * kArchiveDirEntrySize;
    file.resize(data_at);
    size_t record_at = kArchiveHeaderSize;
    for (const char* name : names) {
      ArchiveDirEntry entry;
      entry.Name = MakeEntryName(name);
      entry.DataOffset = static_cast<uint32_t>(data_at);  // every record names the same bytes
      entry.PackedSize = static_cast<uint32_t>(packed_size);
      entry.UnpackedSize = static_cast<uint32_t>(zeros.size());
      WriteDirEntry(entry, std::span<uint8_t>(file).subspan(record_at, kArchiveDirEntrySize));
      record_at += kArchiveDirEntrySize;
    }
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
  };

  ArchiveContents contents;
  std::string error;
  // Alone, the entry stays within the bound and reads back whole.
  ASSERT_TRUE(ReadArchive(archive_of({"A.DAT"}), contents, error)) << error;
  EXPECT_EQ(contents.data[0], zeros);

  const std::vector<uint8_t> shared = archive_of({"A.DAT", "B.DAT", "C.DAT"});
  // This assertion makes the case real: three entries of 65536 bytes restore more than the bound
  // allows for the whole file's size.
  ASSERT_GT(3 * zeros.size(), Lzo1xUnpackedBound(shared.size()));
  EXPECT_FALSE(ReadArchive(shared, contents, error));
  EXPECT_NE(error.find("\" (record at 0x"), std::string::npos) << error;
  // The totals the entries can reach after the first, 131072 and 196608, both begin with 1, so
  // this holds whichever record crosses the bound.
  EXPECT_NE(error.find("): with the entries before it, 1"), std::string::npos) << error;
}

// Read record by record, as avdtool does, the same bound holds: the
// records within it are restored, every later one is refused with the
// reason, and nothing restores more than the file can.
TEST(ArchiveReaderTest, RecordByRecordTheSameBoundHolds) {
  constexpr uint32_t kEach = 100000;
  const std::vector<uint8_t> file = test::SharedStreamArchive(2000, kEach);
  ArchiveIndex index;
  std::string error;
  ASSERT_TRUE(ReadArchiveIndex(file, index, error)) << error;
  // within is how many 100000-byte entries the file's size can back; the assertion ensures some of
  // the 2000 records lie past it.
  const uint64_t within = ArchiveRestorableBound(file.size()) / kEach;
  ASSERT_LT(within, 2000u);
  std::vector<uint8_t> data;
  size_t restored = 0;
  for (size_t i = 0; i < index.directory.size(); ++i) {
    // Success must match exactly i < within, and CheckEntryExtent must agree by returning an empty
    // message just for the restorable records.
    const bool ok = RestoreEntry(file, index, i, data, error);
    EXPECT_EQ(ok, i < within) << i << ": " << error;
    EXPECT_EQ(CheckEntryExtent(index, i).empty(), ok) << i;
    if (ok) {
      EXPECT_EQ(data, std::vector<uint8_t>(kEach, 's'));
      ++restored;
    } else if (i == within) {
      // Entry i is named S plus i in five digits: 100000 + i with its leading 1 removed, so entry
      // 42 is "S00042.DAT".
      EXPECT_NE(error.find("entry " + std::to_string(i) + " \"S" + std::to_string(100000 + i).substr(1) +
                           ".DAT\" (record at "),
                std::string::npos)
          << error;
      // At the first refused entry the running total is (i + 1) × kEach; with within = 5 that
      // entry is 5 and the total reads 600000.
      EXPECT_NE(error.find("with the entries before it, " + std::to_string((i + 1) * kEach) +
                           " unpacked bytes are more than the file's " + std::to_string(file.size()) + " bytes"),
                std::string::npos)
          << error;
    }
  }
  EXPECT_EQ(restored, within);
  ArchiveContents contents;
  // Reading everything at once must fail as well, because the file holds records past the bound.
  EXPECT_FALSE(ReadArchive(file, contents, error));
}

TEST(ArchiveReaderTest, IndexKeepsTheRecordsOfACutDirectory) {
  std::vector<uint8_t> file = OneEntryArchive();
  // 500 records would need 64 + 500 × 32 = 16064 bytes, far more than this file has, so the
  // directory is cut short.
  PutU16LE(file, 12, 500);
  ArchiveIndex index;
  std::string error;
  EXPECT_FALSE(ReadArchiveIndex(file, index, error));
  EXPECT_EQ(index.declared_count, 500u);
  // The first record and the data bytes that happen to form whole records.
  EXPECT_EQ(index.directory.size(), (file.size() - 64) / 32);
  EXPECT_EQ(index.names[0], "A.DAT");
}

TEST(ArchiveReaderTest, ExpansionBoundRefusesBeforeAllocating) {
  std::vector<uint8_t> data;
  // 766 is past 255 bytes per packed byte for this 3-byte stream (3 × 255 = 765), so the call
  // fails with data's capacity still 0: no buffer was reserved.
  EXPECT_FALSE(Lzo1xDecompress(std::vector<uint8_t>{0x11, 0x00, 0x00}, 766, data));
  EXPECT_EQ(data.capacity(), 0u);
  // The same bytes with an expected size of 0 decode, so the refusal above came from the size
  // alone.
  EXPECT_TRUE(Lzo1xDecompress(std::vector<uint8_t>{0x11, 0x00, 0x00}, 0, data));
}

}  // namespace
}  // namespace trh2avd
