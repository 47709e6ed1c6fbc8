// The avdtool binary as a user runs it: subcommands, help, exit status,
// and the listing of an archive.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "avdtool/avdtool_fixture.h"
#include "common/bytes.h"

namespace trh2avd::avdtool::test {
namespace {

class AvdtoolCliTest : public AvdtoolTest {};

// Every line of a text fits 80 columns (UTF-8: a character a column, the
// names here hold no wide ones).
void ExpectFitsEightyColumns(const std::string& text, const std::string& what) {
  // Each line is checked on its own, so a long text passes as long as no single line runs past 80
  // columns.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t columns = 0;
    // A byte counts unless its top two bits are 10 (a UTF-8 continuation byte), so the two bytes
    // C3 97 add one column, not two.
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(columns, 80u) << what << ": " << line;
  }
}

TEST_F(AvdtoolCliTest, ListShowsHeaderEntriesAndTotalsWithinEightyColumns) {
  // The last two names hold non-ASCII bytes; the checks below expect the first shown re-encoded
  // and padded by its columns, and the second written out as \x escapes.
  const std::string archive = WriteArchive({{"SEEN001.TXT", ScenarioEntry({0x11})},
                                            {"CG.PDT", PictureEntry(8, 6, std::vector<uint16_t>(12, 7))},
                                            {"CH.PDT", PictureEntry(4, 2, {1, 2}, {3, 4})},
                                            {"SAMPLE.DAT", std::vector<uint8_t>(1000, 0)},
                                            {"\x83R\x83W.DAT", {1}},     // コジ
                                            {"\x81\xFF\xA0Z.DAT", {2}}}); // no character, no character, Z
  // The archive path is single-quoted because Run hands the whole line to a shell.
  ASSERT_EQ(Run("list '" + archive + "'"), 0) << err_;
  // Each piece is found as a substring, so only the spacing shown is fixed. A leading newline ties
  // a name to the start of a row, and an 8×6 picture is listed as 4×3, the size of its half-size
  // colours.
  for (const char* text : {"signature  PLUMEX\n", "u16 at 8   1613\n", "entries    6\n",
                           "title      \xE3\x81\xA8\xE3\x82\x89\xE3\x81\x84",
                           "\nCG.PDT          4\xC3\x97" "3 picture (from 8\xC3\x97" "6)    ",
                           "\nCH.PDT          2\xC3\x97" "1 picture (from 4\xC3\x97" "2), opacity    ",
                           "\nSAMPLE.DAT      data      ", "\nSEEN001.TXT     scenario     ",
                           "\n\xE3\x82\xB3\xE3\x82\xB8.DAT        data  ",  // 8 columns, padded to 15
                           "\n\\x81\\xFF\\xA0Z.DAT", "\ntotal           6 entries, packed to "}) {
    EXPECT_NE(out_.find(text), std::string::npos) << text << "\nnot in\n" << out_;
  }
  // The escaped name takes four columns per unreadable byte, so this also checks that the escaping
  // keeps rows within width.
  ExpectFitsEightyColumns(out_, "list");
  EXPECT_EQ(err_, "");
}

TEST_F(AvdtoolCliTest, HelpVersionAndBadUse) {
  // Every subcommand's -h exits 0 and prints its usage on stdout, not stderr.
  for (const char* command : {"list", "verify", "extract", "png", "sheet", "script"}) {
    EXPECT_EQ(Run(std::string(command) + " -h"), 0) << command;
    EXPECT_NE(out_.find("Usage: avdtool " + std::string(command) + " [OPTIONS]"), std::string::npos) << out_;
    ExpectFitsEightyColumns(out_, command);
  }
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out_.find("Usage: avdtool [OPTIONS] SUBCOMMAND"), std::string::npos) << out_;
  ExpectFitsEightyColumns(out_, "--help");
  for (const char* option : {"-V", "--version"}) {
    EXPECT_EQ(Run(option), 0) << option;
    EXPECT_EQ(out_, "avdtool 0.68\n");
  }
  // An empty line, a missing archive, an unknown subcommand or option, and a zero page size are
  // all misuse. Misuse exits 2, apart from the status 1 the other tests get for damaged archives
  // or unmatched names.
  for (const char* bad : {"", "list", "bogus x", "list --bogus x", "sheet --per-page 0 x"}) {
    EXPECT_EQ(Run(bad), 2) << bad;
    EXPECT_EQ(out_, "") << bad;
    EXPECT_TRUE(err_.starts_with("avdtool: ") && err_.ends_with(" (see avdtool --help)\n")) << bad << ": " << err_;
    // Exactly one newline: the message and the --help hint share a single line.
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << bad << ": " << err_;
  }
}

TEST_F(AvdtoolCliTest, ExtractTakesWildcardsAndQuiet) {
  const std::string archive = WriteArchive({{"A.PDT", PictureEntry(2, 2, {1})},
                                            {"B.PDT", PictureEntry(2, 2, {2})},
                                            {"SEEN001.TXT", ScenarioEntry({1})},
                                            {"SEEN002.TXT", ScenarioEntry({2})},
                                            {"DATA.BIN", {1}}});
  const std::string out = dir_.Folder() + "out";
  // Lowercase '*.pdt' is expected to pick A.PDT and B.PDT, so matching ignores case. '?' stands
  // for one character, and DATA.BIN stays out.
  ASSERT_EQ(Run("extract '" + archive + "' '*.pdt' 'SEEN00?.TXT' -o '" + out + "'"), 0) << err_;
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(out)) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"A.PDT", "B.PDT", "SEEN001.TXT", "SEEN002.TXT"}));
  // Four stderr lines for four extracted entries when not quiet.
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 4) << err_;

  // This writes into the folder the first run filled, with --force. -q must leave stderr empty,
  // and 'D*' selects only DATA.BIN.
  EXPECT_EQ(Run("extract -q --force '" + archive + "' 'D*' -o '" + out + "'"), 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_TRUE(std::filesystem::exists(out + "/DATA.BIN"));
  // A pattern that matches nothing exits 1 and is reported even under -q.
  EXPECT_EQ(Run("extract -q '" + archive + "' '*.PNG' -o '" + out + "'"), 1);
  EXPECT_EQ(err_, "avdtool: no entry matches \"*.PNG\"\n");
}

TEST_F(AvdtoolCliTest, ScriptReadsAScenarioByNameOrNumber) {
  // Seven code bytes: the two-byte clear at offset 0 puts the text command at offset 2, as the
  // listing below expects.
  const std::string archive = WriteArchive({{"SEEN001.TXT", ScenarioEntry({0x0B, 0x30, 0xFF, 'h', 'i', 0x00, 0x01})}});
  EXPECT_EQ(Run("script -h"), 0);
  EXPECT_NE(out_.find("--text"), std::string::npos) << out_;
  ASSERT_EQ(Run("script '" + archive + "' SEEN001.TXT"), 0) << err_;
  EXPECT_EQ(out_, "0000  clear\n0002  text         hi\n");
  EXPECT_EQ(err_, "SEEN001.TXT: 2 commands, 7 bytes of code\n");
  // The number 1 resolves to SEEN001.TXT, as the message for 2 below shows.
  ASSERT_EQ(Run("script --text '" + archive + "' 1"), 0) << err_;
  EXPECT_EQ(out_, "hi\n");
  ASSERT_EQ(Run("script --json '" + archive + "' 1"), 0) << err_;
  // The JSON code 255 is the FF byte that starts the text command.
  EXPECT_NE(out_.find("\"command\": \"text\", \"code\": 255, \"text\": \"hi\"}"), std::string::npos) << out_;
  EXPECT_EQ(Run("script '" + archive + "' 2"), 1);
  EXPECT_EQ(err_, "avdtool: no entry named \"SEEN002.TXT\"\n");
  EXPECT_NE(Run("script '" + archive + "'"), 0);
}

TEST_F(AvdtoolCliTest, VerifyExitsOneOnADamagedArchive) {
  const std::string archive = WriteArchive({{"A.DAT", std::vector<uint8_t>(100, 1)}});
  EXPECT_EQ(Run("verify '" + archive + "'"), 0) << out_;
  std::vector<uint8_t> file = ArchiveBytes(archive);
  // Cutting one byte leaves the entry's data short; verify reports two faults for that single
  // entry and exits 1.
  file.resize(file.size() - 1);
  const std::string damaged = Save("damaged.avd", file);
  EXPECT_EQ(Run("verify '" + damaged + "'"), 1);
  EXPECT_NE(out_.find("fault: entry 0 \"A.DAT\" (record at 0x40)"), std::string::npos) << out_;
  EXPECT_NE(err_.find("1 entry checked, 2 faults, 0 warnings"), std::string::npos) << err_;
  // list stops on the same entry with status 1, naming its record and data offsets.
  EXPECT_EQ(Run("list '" + damaged + "'"), 1);
  EXPECT_NE(err_.find("avdtool: entry 0 \"A.DAT\" (record at 0x40): data at 0x60"), std::string::npos) << err_;
}

}  // namespace
}  // namespace trh2avd::avdtool::test
