// avdtool extract: entries become files inside the output folder whatever
// their names, and existing files are kept unless forced.

#include "avdtool/extract_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "avdtool/avdtool_fixture.h"
#include "avdtool/safe_file_name.h"
#include "support/platform_condition.h"

namespace trh2avd::avdtool::test {
namespace {

using trh2avd::test::Bytes;
using trh2avd::test::ReadFileBytes;

// Each row pairs an entry name with the file name it must become. A lone dot inside a name, as in
// SEEN001.TXT or .DAT, is kept. ".", ".." and the dots of "A..B" become %2E, and slashes,
// backslashes, control bytes and bytes from 0x80 up become %XX. '%' itself becomes %25, so "50%"
// cannot come out the same as an escaped name. The empty name becomes %00.
TEST(SafeFileNameTest, NoNameLeavesTheFolderAndDistinctNamesStayDistinct) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"SEEN001.TXT", "SEEN001.TXT"},  {"../EVIL", "%2E%2E%2FEVIL"},     {"..", "%2E%2E"},
      {".", "%2E"},                    {"A..B", "A%2E%2EB"},             {"X\\Y", "X%5CY"},
      {"\x01\x7F", "%01%7F"},          {"\x82\xA0.DAT", "%82%A0.DAT"},   {"50%", "50%25"},
      {"", "%00"},                     {"/ABS", "%2FABS"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.name), c.file) << c.name;
}

class ExtractCommandTest : public AvdtoolTest {
 protected:
  // Runs the extraction into out_ and keeps the error stream in err_, where assertions and failure
  // messages can show it. An empty names list extracts every entry, as the hostile-names test
  // relies on. The returned value is RunExtract's exit status.
  int Extract(const std::string& archive, std::vector<std::string> names, bool force) {
    std::ostringstream err;
    const int status = RunExtract({archive, std::move(names), out_.string(), force}, err);
    err_ = err.str();
    return status;
  }
  // Sits one level below the fixture's folder. The hostile-names test tells files directly in
  // dir_.Path(), such as the archive, apart from extracted ones by exactly this depth.
  std::filesystem::path out_ = dir_.Path() / "out";
  std::string err_;
};

TEST_F(ExtractCommandTest, HostileNamesStayInsideTheOutputFolder) {
  // Each name would escape the folder, make a subfolder or hold a control byte if used as it
  // stands. SAMF exists only so that its bytes can be turned into a second SAME below.
  const std::string archive = WriteArchive({{"../EVIL", Bytes("1")},
                                            {"A/B", Bytes("2")},
                                            {"..", Bytes("3")},
                                            {"\x01X", Bytes("4")},
                                            {"/ETC/PASSWD", Bytes("5")},
                                            {"SAME", Bytes("6")},
                                            {"SAMF", Bytes("7")}});
  // The converter never writes two entries of one name; an archive from
  // elsewhere may have them.
  std::vector<uint8_t> bytes = ArchiveBytes(archive);
  // std::end minus one drops the literal's terminating NUL, so the search matches only the four
  // name bytes. The edit then makes the stored name read "SAME".
  const auto second = std::search(bytes.begin(), bytes.end(), std::begin("SAMF"), std::end("SAMF") - 1);
  ASSERT_NE(second, bytes.end());
  second[3] = 'E';
  Save("ZOD298.AVD", bytes);
  ASSERT_EQ(Extract(archive, {}, false), 0) << err_;
  std::set<std::string> files;
  // Walks the whole temporary folder and skips files lying directly in it, such as the archive.
  // Every other regular file must sit directly in out_, so an entry that made a subfolder or
  // climbed out would fail here.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
    if (entry.is_regular_file() && entry.path().parent_path() != dir_.Path()) {
      EXPECT_EQ(entry.path().parent_path(), out_) << entry.path();
      files.insert(entry.path().filename().string());
    }
  }
  // The duplicate SAME gets a "~2" suffix instead of overwriting the first. The next two checks
  // show that the earlier entry keeps the plain name ("6") and the later one takes the suffix
  // ("7").
  EXPECT_EQ(files, (std::set<std::string>{"%2E%2E%2FEVIL", "A%2FB", "%2E%2E", "%01X", "%2FETC%2FPASSWD", "SAME",
                                          "SAME~2"}));
  EXPECT_EQ(ReadFileBytes(out_ / "SAME"), Bytes("6"));
  EXPECT_EQ(ReadFileBytes(out_ / "SAME~2"), Bytes("7"));
  // Shows that "../EVIL" did not land one level above out_.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "EVIL"));
}

TEST_F(ExtractCommandTest, ExistingFilesAreKeptUnlessForcedAndLinksAreNotFollowed) {
  SKIP_UNLESS_LINUX("wine cannot make symbolic links");
  const std::string archive = WriteArchive({{"A.DAT", Bytes("new a")}, {"B.DAT", Bytes("new b")}});
  std::filesystem::create_directories(out_);
  dir_.Write("out/A.DAT", "old a");
  dir_.Write("outside.txt", "outside");
  // B.DAT in the output folder is a symbolic link to a file outside it. Writing through the link
  // would change outside.txt.
  std::filesystem::create_symlink(dir_.Path() / "outside.txt", out_ / "B.DAT");

  // "a.dat" still finds A.DAT, as the message naming A.DAT shows. One existing file and one
  // unknown name are each reported, the status is 1, and the existing A.DAT keeps its old bytes.
  EXPECT_EQ(Extract(archive, {"a.dat", "B.DAT", "C.DAT"}, false), 1);
  EXPECT_NE(err_.find("A.DAT: exists (--force overwrites it)"), std::string::npos) << err_;
  EXPECT_NE(err_.find("no entry named \"C.DAT\""), std::string::npos) << err_;
  EXPECT_EQ(ReadFileBytes(out_ / "A.DAT"), Bytes("old a"));

  EXPECT_EQ(Extract(archive, {"A.DAT", "B.DAT"}, true), 0) << err_;
  EXPECT_EQ(ReadFileBytes(out_ / "A.DAT"), Bytes("new a"));
  // With force, the link itself is replaced by a regular file holding the entry. The file the link
  // pointed to stays untouched, as the last check confirms.
  EXPECT_FALSE(std::filesystem::is_symlink(out_ / "B.DAT"));
  EXPECT_EQ(ReadFileBytes(out_ / "B.DAT"), Bytes("new b"));
  EXPECT_EQ(ReadFileBytes(dir_.Path() / "outside.txt"), Bytes("outside"));
}

TEST_F(ExtractCommandTest, RandomArchivesComeOutByteForByte) {
  // The fixed seed makes RandomEntries repeatable. Each entry's name is used unchanged as its file
  // name below, so the check holds only for names that SafeFileName leaves as they are.
  std::mt19937 rng(3);
  const std::vector<NamedEntry> entries = RandomEntries(rng);
  ASSERT_EQ(Extract(WriteArchive(entries), {}, false), 0) << err_;
  for (const NamedEntry& entry : entries) EXPECT_EQ(ReadFileBytes(out_ / entry.name), entry.data) << entry.name;
}

}  // namespace
}  // namespace trh2avd::avdtool::test
