/*
 * Tests ArchiveWriter, which collects entries in a temporary tmp.dat between BeginArchive and
 * FinishArchive and then writes the archive through a .part file beside the target. The fixture
 * builds an archive and reads it back with both the library reader and the tests' own decoder.
 * Tests check the header, the directory sorted by name and the data kept in order of addition.
 * Each test runs with one job and with three. File-system cases cover failed writes, planted links
 * and a second writer on the same folder.
 */
#include "stages/archive_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "archive/archive_reader.h"
#include "common/bytes.h"
#include "support/independent_archive_reader.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;

// Gives the name as the directory stores it: MakeEntryName fills a fixed field, and reading that
// as a C string stops at its first zero byte.
std::string StoredName(const std::string& name) {
  const auto field = MakeEntryName(name);
  return reinterpret_cast<const char*>(field.data());
}

struct Entry {
  std::string name;
  std::vector<uint8_t> data;
};

// Every behaviour holds alike for the writer compressing on the caller's
// thread (one job) and for one with a pool of workers.
class ArchiveWriterTest : public ::testing::TestWithParam<unsigned> {
 protected:
  // Writes the entries in order and reads the finished archive back.
  ArchiveContents Build(const std::vector<Entry>& entries) {
    ArchiveWriter writer(problems_, GetParam());
    EXPECT_TRUE(writer.BeginArchive(dir_.Folder()));
    // An entry refused (a taken name) is reported; the count goes on from the others.
    int added = 0;
    for (const Entry& e : entries) {
      const int count = writer.AddArchiveEntry(e.name, e.data);
      if (count != ArchiveWriter::kEntryRefused) {
        EXPECT_EQ(count, ++added);
      }
    }
    // Every entry is either counted or left out, so none goes missing.
    EXPECT_EQ(added + problems_.LeftOutCount(), entries.size());
    EXPECT_TRUE(writer.FinishArchive(ArchivePath()));
    // file_ keeps the raw archive so tests can check its size and header bytes.
    file_ = ReadFileBytes(ArchivePath());
    ArchiveContents contents;
    std::string error;
    EXPECT_TRUE(ReadArchive(file_, contents, error)) << error;
    // The library and the tests' own decoder restore the same bytes.
    EXPECT_EQ(test::ReadArchiveIndependently(file_).data, contents.data);
    return contents;
  }
  std::string ArchivePath() const { return dir_.Folder() + "ZOD298.AVD"; }

  TempDir dir_;
  CapturingConsole console_;
  ProblemLog problems_{console_};
  std::vector<uint8_t> file_;
};

TEST_P(ArchiveWriterTest, EmptyArchiveIsTheHeaderAlone) {
  Build({});
  // An empty archive is the 64-byte header alone, and finishing leaves neither tmp.dat nor a .part
  // file behind.
  ASSERT_EQ(file_.size(), 64u);
  const std::vector<uint8_t> expected = {
      'P', 'L', 'U', 'M', 'E', 'X', 0, 0, 0x4D, 0x06, 2, 0, 0, 0, 16, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x82, 0xC6, 0x82, 0xE7, 0x82, 0xA2, 0x82, 0xA0, 0x82, 0xF1, 0x82, 0xAE, 0x82, 0xE9, 0x83, 0x6E,
      0x81, 0x5B, 0x83, 0x67, 0x82, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(file_, expected);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "tmp.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "ZOD298.AVD.part"));
  EXPECT_EQ(console_.Text(), "");
}

TEST_P(ArchiveWriterTest, OneEntryStartsRightAfterItsRecord) {
  const ArchiveContents a = Build({{"sample.dat", Bytes("hello hello hello hello")}});
  ASSERT_EQ(a.directory.size(), 1u);
  EXPECT_EQ(GetU16LE(a.header, 12), 1);
  EXPECT_EQ(a.names[0], "SAMPLE.DAT");
  // 64 header bytes plus one 32-byte record put the data at 96, and the file ends right after the
  // packed data.
  EXPECT_EQ(a.directory[0].DataOffset, 96u);
  EXPECT_EQ(a.directory[0].UnpackedSize, 23u);
  EXPECT_EQ(a.directory[0].Type, 2u);
  EXPECT_EQ(file_.size(), 96u + a.directory[0].PackedSize);
  EXPECT_EQ(a.data[0], Bytes("hello hello hello hello"));
}

TEST_P(ArchiveWriterTest, DataKeepsOrderOfAdditionWhileDirectoryIsSorted) {
  std::vector<uint8_t> big(200000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i * 7919) >> 3);
  const std::vector<Entry> entries = {
      {"SEEN010.TXT", Bytes("ten")},  {"\x82\xA0.DAT", Bytes("kana")}, {"A_B", Bytes("underscore")},
      {"SEEN001.TXT", big},           {"AB", Bytes("plain")},          {"empty", {}},
  };
  const ArchiveContents a = Build(entries);
  // Names sort by unsigned bytes: 'B' (0x42) comes before '_' (0x5F), and the 0x82 lead byte sorts
  // after every ASCII name.
  EXPECT_EQ(a.names, (std::vector<std::string>{"AB", "A_B", "EMPTY", "SEEN001.TXT", "SEEN010.TXT", "\x82\xA0.DAT"}));

  // Data in order of addition, back to back, the first right after the directory.
  uint32_t expected_offset = 64 + 32 * 6;
  // The first data follows the header and six records, at 64 + 32 × 6 = 256. Each entry is looked
  // up by its stored name because directory order differs from addition order.
  for (const Entry& e : entries) {
    const auto it = std::find(a.names.begin(), a.names.end(), StoredName(e.name));
    ASSERT_NE(it, a.names.end());
    const size_t i = static_cast<size_t>(it - a.names.begin());
    EXPECT_EQ(a.directory[i].DataOffset, expected_offset) << e.name;
    EXPECT_EQ(a.data[i], e.data) << e.name;
    expected_offset += a.directory[i].PackedSize;
  }
  EXPECT_EQ(file_.size(), expected_offset);
}

TEST_P(ArchiveWriterTest, LaterEntryOfATakenNameIsLeftOutAndTheFirstKept) {
  // Names are taken as stored: upper-cased and cut to fifteen bytes.
  const ArchiveContents a = Build({{"b", Bytes("1")},
                                   {"same", Bytes("first")},
                                   {"a", Bytes("2")},
                                   {"SAME", Bytes("second")},
                                   {"LONG_NAME_OF_16", Bytes("kept")},
                                   {"long_name_of_16_too", Bytes("cut to the same")}});
  // "long_name_of_16_too" cut to fifteen bytes becomes LONG_NAME_OF_16, so it and "SAME" are the
  // two left out. Data is indexed in sorted name order, hence indices 2 and 3.
  EXPECT_EQ(a.names, (std::vector<std::string>{"A", "B", "LONG_NAME_OF_16", "SAME"}));
  EXPECT_EQ(a.data[2], Bytes("kept"));
  EXPECT_EQ(a.data[3], Bytes("first"));
  EXPECT_EQ(problems_.LeftOutCount(), 2u);
}

TEST_P(ArchiveWriterTest, NamesAreCutToFifteenBytesAndOnlyAsciiLettersChange) {
  const ArchiveContents a = Build({{"abcdefghijklmnopqrstuvwxyz", Bytes("x")}, {"\x83\x61\x82\x61x.pdt", Bytes("y")}});
  EXPECT_EQ(a.names[0], "ABCDEFGHIJKLMNO");
  // Upper-casing maps every byte from a to z, so the 0x61 second bytes of both two-byte characters
  // also become 0x41.
  EXPECT_EQ(a.names[1], "\x83\x41\x82\x41X.PDT");
}

TEST_P(ArchiveWriterTest, EmptyEntryIsStoredAsPackedEmptyData) {
  const ArchiveContents a = Build({{"EMPTY", {}}});
  EXPECT_EQ(a.directory[0].UnpackedSize, 0u);
  // Even zero bytes produce a nonempty packed form, which unpacks to nothing.
  EXPECT_GT(a.directory[0].PackedSize, 0u);
  EXPECT_TRUE(a.data[0].empty());
}

TEST_P(ArchiveWriterTest, IncompressibleEntryLargerThanTheCopyChunkSurvives) {
  // One byte more than 0x100000, so the copy runs past one chunk. The generator's bytes do not
  // compress, so the packed size exceeds the input.
  std::vector<uint8_t> noise(0x100000 + 1);
  uint32_t state = 12345;
  for (uint8_t& b : noise) {
    state = state * 1103515245 + 12345;
    b = static_cast<uint8_t>(state >> 24);
  }
  const ArchiveContents a = Build({{"NOISE", noise}});
  EXPECT_GT(a.directory[0].PackedSize, noise.size());
  EXPECT_EQ(a.data[0], noise);
}

TEST_P(ArchiveWriterTest, BeginFailsWhenTheTemporaryFileCannotBeCreated) {
  // A directory already named tmp.dat makes the temporary file impossible to create.
  std::filesystem::create_directory(dir_.Path() / "tmp.dat");
  ArchiveWriter writer(problems_, GetParam());
  EXPECT_FALSE(writer.BeginArchive(dir_.Folder()));
}

TEST_P(ArchiveWriterTest, FailedArchiveWriteKeepsTheEarlierArchiveReportsItAndCleansUp) {
  dir_.Write("ZOD298.AVD", "earlier good archive");
  std::filesystem::create_directory(dir_.Path() / "ZOD298.AVD.part");  // cannot be opened for writing
  {
    ArchiveWriter writer(problems_, GetParam());
    ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
    writer.AddArchiveEntry("A", Bytes("data"));
    // The .part name cannot be opened, so finishing fails, the earlier archive keeps its bytes and
    // tmp.dat is removed anyway.
    EXPECT_FALSE(writer.FinishArchive(ArchivePath()));
  }
  EXPECT_EQ(ReadFileBytes(ArchivePath()), Bytes("earlier good archive"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "tmp.dat"));  // of no use without its archive
  EXPECT_NE(console_.Text().find("ZOD298.AVD.part"), std::string::npos) << console_.Text();
}

TEST_P(ArchiveWriterTest, TemporaryDataRemovedWhileCollectingIsStillWhole) {
  // The writer keeps the collected data open: removing its name loses nothing.
  ArchiveWriter writer(problems_, GetParam());
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  writer.AddArchiveEntry("A", Bytes("data that stays"));
  std::filesystem::remove(dir_.Path() / "tmp.dat");
  ASSERT_TRUE(writer.FinishArchive(ArchivePath()));
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(ReadArchive(ReadFileBytes(ArchivePath()), contents, error)) << error;
  EXPECT_EQ(contents.data[0], Bytes("data that stays"));
}

TEST_P(ArchiveWriterTest, PlantedLinksAreNeverFollowed) {
  dir_.Write("victim", "precious");
  // Each planted name is a link to victim. A link at tmp.dat stops BeginArchive, and one at the
  // .part or final name stops FinishArchive. In every case the victim's bytes and the link stay,
  // and the console names the link.
  for (const char* planted : {"tmp.dat", "ZOD298.AVD.part", "ZOD298.AVD"}) {
    SCOPED_TRACE(planted);
    std::filesystem::create_symlink(dir_.Path() / "victim", dir_.Path() / planted);
    ArchiveWriter writer(problems_, GetParam());
    const bool begun = writer.BeginArchive(dir_.Folder());
    if (begun) {
      writer.AddArchiveEntry("A", Bytes("data"));
      EXPECT_FALSE(writer.FinishArchive(ArchivePath()));
    }
    EXPECT_EQ(begun, std::string(planted) != "tmp.dat");
    EXPECT_EQ(ReadFileBytes(dir_.Path() / "victim"), Bytes("precious"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / planted));
    EXPECT_NE(console_.Text().find(planted), std::string::npos) << console_.Text();
    // Clears the link, any tmp.dat and the console so the next planted name starts from the same
    // folder.
    std::filesystem::remove(dir_.Path() / planted);
    std::filesystem::remove(dir_.Path() / "tmp.dat");
    console_.Clear();
  }
}

TEST_P(ArchiveWriterTest, SecondWriterRefusesTheTemporaryFileOfTheFirst) {
  ArchiveWriter first(problems_, GetParam());
  ASSERT_TRUE(first.BeginArchive(dir_.Folder()));
  first.AddArchiveEntry("A", Bytes("the first one's data"));
  ArchiveWriter second(problems_, GetParam());
  // The first writer still holds tmp.dat, so the second's BeginArchive fails and a note says it is
  // in use.
  EXPECT_FALSE(second.BeginArchive(dir_.Folder()));
  EXPECT_NE(console_.Notes().find("in use by another conversion"), std::string::npos) << console_.Notes();
  ASSERT_TRUE(first.FinishArchive(ArchivePath()));  // the first one's data untouched
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(ReadArchive(ReadFileBytes(ArchivePath()), contents, error)) << error;
  EXPECT_EQ(contents.data[0], Bytes("the first one's data"));
}

TEST_P(ArchiveWriterTest, TakenNameIsReportedNamingBothFiles) {
  ArchiveWriter writer(problems_, GetParam());
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  // The optional third argument names the source file. A refused entry is reported as a note and
  // as one left-out record, not as console text.
  EXPECT_GT(writer.AddArchiveEntry("DUP.PDT", Bytes("1"), "CG/dup.moe"), 0);
  EXPECT_EQ(writer.AddArchiveEntry("dup.pdt", Bytes("2"), "CG/DUP.MOE"), ArchiveWriter::kEntryRefused);
  ASSERT_TRUE(writer.FinishArchive(ArchivePath()));
  EXPECT_EQ(console_.Text(), "");
  EXPECT_EQ(console_.Notes(),
            "trh2avd: CG/DUP.MOE is left out: its entry name DUP.PDT is already taken by CG/dup.moe\n");
  ASSERT_EQ(problems_.Records().size(), 1u);
  EXPECT_TRUE(problems_.Records()[0].left_out);
  EXPECT_EQ(problems_.Records()[0].file, "CG/DUP.MOE");
}

// Entries built one after the other in one buffer and handed over, as the
// picture stages do: each keeps its own bytes, however many are still being
// compressed while the next is built in the buffer that came back.
TEST_P(ArchiveWriterTest, EntriesHandedOverInOneBufferKeepTheirOwnBytes) {
  ArchiveWriter writer(problems_, GetParam());
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  std::vector<uint8_t> buffer;
  std::vector<std::vector<uint8_t>> expected;
  for (size_t i = 0; i < 20; ++i) {
    buffer.resize(1000 + 5000 * (i % 4));  // sizes go up and down, as pictures do
    for (size_t k = 0; k < buffer.size(); ++k) buffer[k] = static_cast<uint8_t>((k * (i + 3)) >> 2);
    expected.push_back(buffer);
    const std::string name = std::to_string(100 + i) + ".DAT";
    // HandOverArchiveEntry returns the running count, 1 to 20, like AddArchiveEntry.
    EXPECT_EQ(writer.HandOverArchiveEntry(name, buffer), static_cast<int>(i + 1));
  }
  ASSERT_TRUE(writer.FinishArchive(ArchivePath()));
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(ReadArchive(ReadFileBytes(ArchivePath()), contents, error)) << error;
  ASSERT_EQ(contents.data.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(contents.data[i], expected[i]) << i;  // names sort as added
  EXPECT_EQ(console_.Text(), "");
}

TEST_P(ArchiveWriterTest, EntryBeyondTheDirectoryCapacityIsRefusedAndTheRestWritten) {
  ArchiveWriter writer(problems_, GetParam());
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  const std::vector<uint8_t> one = {1};
  char name[16];  // every entry a name of its own
  for (size_t i = 0; i < kMaxArchiveEntries; ++i) {
    // Names from E0 upward fit the 16-byte buffer and are all distinct, so only the capacity can
    // refuse the next entry.
    std::snprintf(name, sizeof name, "E%zu", i);
    writer.AddArchiveEntry(name, one);
  }
  EXPECT_EQ(console_.Text(), "");
  EXPECT_EQ(writer.AddArchiveEntry("ONE_TOO_MANY", one), ArchiveWriter::kEntryRefused);
  EXPECT_NE(console_.Text().find("ONE_TOO_MANY"), std::string::npos) << console_.Text();
  ASSERT_TRUE(writer.FinishArchive(ArchivePath()));
  // The header's 16-bit count reads 65535, its largest value, and the refused entry is not
  // counted.
  EXPECT_EQ(GetU16LE(writer.Header(), kEntryCountOffset), 65535);
}

// Runs every test with one job and with three, named 1_jobs and 3_jobs.
INSTANTIATE_TEST_SUITE_P(Jobs, ArchiveWriterTest, ::testing::Values(1u, 3u),
                         [](const auto& jobs) { return std::to_string(jobs.param) + "_jobs"; });

}  // namespace
}  // namespace trh2avd
