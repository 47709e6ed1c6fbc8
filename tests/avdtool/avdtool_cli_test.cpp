// The avdtool binary as a user runs it: subcommands, help, exit status,
// and the listing of an archive.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "avdtool/avdtool_fixture.h"
#include "common/bytes.h"

namespace trh2avd::avdtool::test {
namespace {

class AvdtoolCliTest : public AvdtoolTest {
 protected:
  int Run(const std::string& arguments) {
    const std::string out_path = dir_.Folder() + "stdout", err_path = dir_.Folder() + "stderr";
    const int status = std::system((std::string(AVDTOOL_BINARY) + " " + arguments + " > '" + out_path + "' 2> '" +
                                    err_path + "'")
                                       .c_str());
    out_ = Text(out_path);
    err_ = Text(err_path);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string out_, err_;
};

TEST_F(AvdtoolCliTest, ListShowsHeaderEntriesAndTotals) {
  const std::string archive = WriteArchive({{"SEEN001.TXT", ScenarioEntry({0x11})},
                                            {"CG.PDT", PictureEntry(8, 6, std::vector<uint16_t>(12, 7))},
                                            {"CH.PDT", PictureEntry(4, 2, {1, 2}, {3, 4})},
                                            {"SAMPLE.DAT", std::vector<uint8_t>(1000, 0)}});
  ASSERT_EQ(Run("list '" + archive + "'"), 0) << err_;
  for (const char* text : {"signature  PLUMEX\n", "u16 at 8   1613\n", "entries    4\n",
                           "title      \xE3\x81\xA8\xE3\x82\x89\xE3\x81\x84", "CG.PDT ", "picture 8x6 (holds 4x3) opaque",
                           "picture 4x2 (holds 2x1) opacity", "SAMPLE.DAT ", " data ", "scenario",
                           "total                  4 entries"}) {
    EXPECT_NE(out_.find(text), std::string::npos) << text << "\nnot in\n" << out_;
  }
  EXPECT_EQ(err_, "");
}

TEST_F(AvdtoolCliTest, EverySubcommandHasHelpAndBadUseFails) {
  for (const char* command : {"list", "verify", "extract", "png", "sheet"}) {
    EXPECT_EQ(Run(std::string(command) + " -h"), 0) << command;
    EXPECT_NE(out_.find("Usage"), std::string::npos) << command;
  }
  EXPECT_NE(Run(""), 0);
  EXPECT_NE(Run("list"), 0);
}

TEST_F(AvdtoolCliTest, ScriptReadsAScenarioByNameOrNumber) {
  const std::string archive = WriteArchive({{"SEEN001.TXT", ScenarioEntry({0x0B, 0x30, 0xFF, 'h', 'i', 0x00, 0x01})}});
  EXPECT_EQ(Run("script -h"), 0);
  EXPECT_NE(out_.find("--text"), std::string::npos) << out_;
  ASSERT_EQ(Run("script '" + archive + "' SEEN001.TXT"), 0) << err_;
  EXPECT_EQ(out_, "0000  clear\n0002  text         hi\n");
  EXPECT_EQ(err_, "SEEN001.TXT: 2 commands, 7 bytes of code\n");
  ASSERT_EQ(Run("script --text '" + archive + "' 1"), 0) << err_;
  EXPECT_EQ(out_, "hi\n");
  ASSERT_EQ(Run("script --json '" + archive + "' 1"), 0) << err_;
  EXPECT_NE(out_.find("\"command\": \"text\", \"code\": 255, \"text\": \"hi\"}"), std::string::npos) << out_;
  EXPECT_EQ(Run("script '" + archive + "' 2"), 1);
  EXPECT_EQ(err_, "avdtool: no entry named \"SEEN002.TXT\"\n");
  EXPECT_NE(Run("script '" + archive + "'"), 0);
}

TEST_F(AvdtoolCliTest, VerifyExitsOneOnADamagedArchive) {
  const std::string archive = WriteArchive({{"A.DAT", std::vector<uint8_t>(100, 1)}});
  EXPECT_EQ(Run("verify '" + archive + "'"), 0) << out_;
  std::vector<uint8_t> file = ArchiveBytes(archive);
  file.resize(file.size() - 1);
  const std::string damaged = Save("damaged.avd", file);
  EXPECT_EQ(Run("verify '" + damaged + "'"), 1);
  EXPECT_NE(out_.find("fault: entry 0 \"A.DAT\" (record at 0x40)"), std::string::npos) << out_;
  EXPECT_NE(err_.find("1 entry checked, 2 faults, 0 warnings"), std::string::npos) << err_;
  EXPECT_EQ(Run("list '" + damaged + "'"), 1);
  EXPECT_NE(err_.find("avdtool: entry 0 \"A.DAT\" (record at 0x40): data at 0x60"), std::string::npos) << err_;
}

}  // namespace
}  // namespace trh2avd::avdtool::test
