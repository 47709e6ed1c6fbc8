#include "stages/scenario_stage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_reader.h"
#include "common/cp932_text.h"
#include "support/platform_condition.h"
#include "support/scenario_fixture.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Hex;
using test::TempDir;

class ScenarioStageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(archive_.BeginArchive(dir_.Folder())); }
  void Script(const std::string& name, const std::string& hex) { dir_.Write("game/" + name, Hex(hex)); }
  void Run() {
    stage_.ConvertScenarios(dir_.Folder() + "game/");
  }
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    for (const auto& e : archive_.Directory()) names.emplace_back(reinterpret_cast<const char*>(e.Name.data()));
    return names;
  }

  TempDir dir_;
  CapturingConsole console_;
  ProblemLog problems_{console_};
  ArchiveWriter archive_{problems_};
  ScenarioStage stage_{problems_, archive_};
};

TEST_F(ScenarioStageTest, MainSioTakesNumberOneAndTheFirstNameTakesItsPlace) {
  // The scan yields A.SIO, B.SIO, main.sio, Z.SIO.
  for (const char* name : {"A.SIO", "B.SIO", "main.sio", "Z.SIO"}) Script(std::string("MES/") + name, "01 00 00");
  Run();
  EXPECT_EQ(stage_.ScenarioFileNames(), (std::vector<std::string>{"MAIN.SIO", "B.SIO", "A.SIO", "Z.SIO"}));
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"SEEN001.TXT", "SEEN002.TXT", "SEEN003.TXT", "SEEN004.TXT"}));
}

TEST_F(ScenarioStageTest, ListKeepsScanOrderWhenMainSioIsFirstOrMissing) {
  for (const char* name : {"MAIN.SIO", "x.sio", "n.sio"}) Script(std::string("mes/") + name, "01 00 00");
  Run();
  EXPECT_EQ(stage_.ScenarioFileNames(), (std::vector<std::string>{"MAIN.SIO", "N.SIO", "X.SIO"}));
  std::filesystem::remove(dir_.Path() / "game/mes/MAIN.SIO");
  Run();
  EXPECT_EQ(stage_.ScenarioFileNames(), (std::vector<std::string>{"N.SIO", "X.SIO"}));
}

TEST_F(ScenarioStageTest, EmptyScriptsLeaveGapsInTheNumbers) {
  for (const char* name : {"A.SIO", "B.SIO", "C.SIO", "D.SIO", "E.SIO"}) {
    Script(std::string("MES/") + name, std::string(name) == "C.SIO" ? "" : "01 00 00");
  }
  std::filesystem::create_directories(dir_.Path() / "game/MES/F.SIO");  // a folder is no script
  Run();
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"SEEN001.TXT", "SEEN002.TXT", "SEEN004.TXT", "SEEN005.TXT"}));
  EXPECT_FALSE(stage_.ConversionFailed());
  EXPECT_EQ(console_.Text(), "");  // the console text is as it always was
  // ...and the gap is told on standard error, the script counted as left out.
  const std::string path = dir_.Folder() + "game/MES/C.SIO";
  EXPECT_EQ(console_.Notes(), "trh2avd: " + path + " is empty: no SEEN003.TXT; left out\n");
  EXPECT_EQ(problems_.LeftOutCount(), 1u);
  EXPECT_EQ(problems_.Records().at(0).file, path);
}

// Names that differ only in letter case are two scripts on a file system
// that tells them apart: each is read under its own name and gets its own
// number; a jump by name reaches the first of them, as the list orders it.
TEST_F(ScenarioStageTest, ScriptsWhoseNamesDifferInCaseAreEachReadOnce) {
  SKIP_UNLESS_LINUX("names that differ only in case cannot both exist on Windows");
  Script("MES/B.sio", "01 00 00");
  Script("MES/b.SIO", "01 00 00 01 00 00");
  Script("MES/main.SIO", "01 00 00 01 00 00 01 00 00");
  Script("MES/MAIN.sio", "02 'B.SIO' 00");
  Run();
  // Listed B.sio, b.SIO, MAIN.sio, main.SIO (raw bytes decide between
  // twins); the first MAIN.SIO takes number 1 and B.sio its place, the
  // second stays where it is.
  EXPECT_EQ(stage_.ScenarioFileNames(), (std::vector<std::string>{"MAIN.SIO", "B.SIO", "B.SIO", "MAIN.SIO"}));
  ArchiveContents contents;
  std::string error;
  ASSERT_TRUE(archive_.FinishArchive(dir_.Folder() + "out.avd"));
  ASSERT_TRUE(ReadArchive(test::ReadFileBytes(dir_.Folder() + "out.avd"), contents, error)) << error;
  ASSERT_EQ(contents.names, (std::vector<std::string>{"SEEN001.TXT", "SEEN002.TXT", "SEEN003.TXT", "SEEN004.TXT"}));
  EXPECT_EQ(contents.data[0], test::ExpectedScenario("16 01 12"));  // MAIN.sio: a jump to scenario 2
  EXPECT_EQ(contents.data[1], test::ExpectedScenario("1C 00 00 00 00 1C 00 00 00 00"));  // b.SIO
  EXPECT_EQ(contents.data[2], test::ExpectedScenario("1C 00 00 00 00"));                 // B.sio
  EXPECT_EQ(contents.data[3], test::ExpectedScenario("1C 00 00 00 00 1C 00 00 00 00 1C 00 00 00 00"));  // main.SIO
  EXPECT_EQ(console_.Text() + console_.Notes(), "");
}

TEST_F(ScenarioStageTest, UnknownCommandStopsTheStageAfterTheScenariosBeforeIt) {
  Script("MES/A.SIO", "01 00 00");
  Script("MES/B.SIO", "01 00 00");
  Script("MES/C.SIO", "00 01 00 00 04");
  Script("MES/D.SIO", "06");  // never opened: its unknown byte is never reported
  Script("MES/E.SIO", "01 00 00");
  Run();
  EXPECT_TRUE(stage_.ConversionFailed());
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"SEEN001.TXT", "SEEN002.TXT"}));
  const std::string failed(kConversionFailedLine);
  EXPECT_EQ(console_.Text(), "*************** Unkown Command 0x00\n\n" + failed +
                                 "*************** Unkown Command 0x04\n\n" + failed);
}

TEST_F(ScenarioStageTest, MoreScriptsThanThreeDigitsCanNumberFailBeforeAnyTranslation) {
  for (int i = 0; i < 1000; ++i) Script("MES/S" + std::to_string(i) + ".SIO", "01 00 00");
  Run();
  EXPECT_TRUE(stage_.ConversionFailed());
  EXPECT_TRUE(archive_.Directory().empty());
  EXPECT_EQ(console_.Text(), "********** Too many scripts : 1000 (at most 999 can be numbered)\n" +
                                 std::string(kConversionFailedLine));
}

TEST_F(ScenarioStageTest, NoScriptFolderGivesNoScenario) {
  Run();
  EXPECT_TRUE(stage_.ScenarioFileNames().empty());
  EXPECT_TRUE(archive_.Directory().empty());
  EXPECT_FALSE(stage_.ConversionFailed());
}

}  // namespace
}  // namespace trh2avd
