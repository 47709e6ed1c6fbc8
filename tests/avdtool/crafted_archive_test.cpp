// Archives made to hurt the tool: one entry that restores to more than the
// memory there is, and thousands of records sharing one stream. Every
// command keeps going with the other entries, names the ones it cannot
// read, and ends with status 1.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive/archive_reader.h"
#include "avdtool/avdtool_fixture.h"
#include "support/crafted_archive.h"

namespace trh2avd::avdtool::test {
namespace {

namespace fs = std::filesystem;

class CraftedArchiveTest : public AvdtoolTest {
 protected:
  static size_t Lines(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

// One picture entry of 60000x40000 restores to 1.2 GB from a 4.7 MB file.
// Under a memory limit below that, the entry is a fault of its own; verify
// does not even try, since no player could hold such a picture. (Not under
// the address sanitizer, which needs far more address space than any such
// limit leaves.)
TEST_F(CraftedArchiveTest, AnEntryTooLargeForMemoryCostsThatEntryAlone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#endif
  const std::string archive = Save("huge.avd", trh2avd::test::HugePictureArchive(60000, 40000));
  const std::string limit = "ulimit -v 800000";
  const std::string cannot_hold = "entry 1 \"HUGE.PDT\" (record at 0x60): cannot hold 1200000032 bytes";

  EXPECT_EQ(Run("list '" + archive + "'", limit), 1);
  EXPECT_NE(err_.find(cannot_hold), std::string::npos) << err_;
  EXPECT_NE(out_.find("2×1 picture (from 4×2)"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Z.DAT"), std::string::npos) << out_;

  const fs::path out = dir_.Path() / "out";
  EXPECT_EQ(Run("extract '" + archive + "' -o '" + out.string() + "'", limit), 1);
  EXPECT_NE(err_.find(cannot_hold), std::string::npos) << err_;
  EXPECT_EQ(trh2avd::test::ReadFileBytes(out / "Z.DAT"), std::vector<uint8_t>(1000, 'z'));
  EXPECT_TRUE(fs::exists(out / "A.PDT"));
  EXPECT_FALSE(fs::exists(out / "HUGE.PDT"));

  const std::string sheet = dir_.Folder() + "sheet.png";
  EXPECT_EQ(Run("sheet '" + archive + "' -o '" + sheet + "'", limit), 1);
  EXPECT_NE(err_.find(cannot_hold), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(dir_.Folder() + "sheet-001.png")) << err_;  // with the picture that could be read

  EXPECT_EQ(Run("png '" + archive + "' HUGE.PDT -o '" + dir_.Folder() + "huge.png'", limit), 1);
  EXPECT_NE(err_.find(cannot_hold), std::string::npos) << err_;

  EXPECT_EQ(Run("verify '" + archive + "'", limit), 1);
  EXPECT_NE(out_.find("fault: entry 1 \"HUGE.PDT\" (record at 0x60): picture header says 60000x40000: larger than "
                      "any player can hold (sides up to 65535, 67108864 pixels); not restored\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("cannot hold"), std::string::npos) << out_;  // told before restoring it
  EXPECT_EQ(Lines(out_, "fault: "), 1u) << out_;
}

// 3000 records name one stream of a few hundred bytes that restores 100 kB:
// each passes on its own, together they claim 300 MB from a 96 kB file.
// Every command restores no more than the file can (the first records, up
// to that bound) and refuses the rest with the reason.
TEST_F(CraftedArchiveTest, RecordsSharingOneStreamRestoreNoMoreThanTheFileCan) {
  constexpr size_t kRecords = 3000;
  constexpr uint32_t kEach = 100000;
  const std::vector<uint8_t> bytes = trh2avd::test::SharedStreamArchive(kRecords, kEach);
  const std::string archive = Save("shared.avd", bytes);
  const size_t within = ArchiveRestorableBound(bytes.size()) / kEach;
  ASSERT_GT(within, 0u);
  ASSERT_LT(within, kRecords);
  const std::string refusal = "unpacked bytes are more than the file's " + std::to_string(bytes.size()) +
                              " bytes can restore";

  EXPECT_EQ(Run("list '" + archive + "'"), 1);
  EXPECT_EQ(Lines(err_, refusal), kRecords - within) << err_.substr(0, 2000);
  EXPECT_EQ(Lines(out_, " data "), within);

  const fs::path out = dir_.Path() / "out";
  EXPECT_EQ(Run("extract '" + archive + "' -o '" + out.string() + "'"), 1);
  EXPECT_EQ(Lines(err_, refusal), kRecords - within);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator())), within);

  EXPECT_EQ(Run("verify '" + archive + "'"), 1);
  EXPECT_EQ(Lines(out_, refusal), kRecords - within);

  EXPECT_EQ(Run("sheet '" + archive + "' -o '" + dir_.Folder() + "sheet.png'"), 1);
  EXPECT_EQ(Lines(err_, refusal), kRecords - within);
}

}  // namespace
}  // namespace trh2avd::avdtool::test
