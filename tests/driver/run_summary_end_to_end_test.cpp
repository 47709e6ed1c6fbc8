// The summary a run ends with on standard error, and the notes on entries
// the player cannot tell apart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/converter_process.h"
#include "support/converter_run.h"
#include "support/independent_archive_reader.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

// Fixture that runs the converter on the game folder with chosen options and collects its exit
// status, standard output and standard error.
class RunSummaryEndToEndTest : public test::ConverterFolders {
 protected:
  // Options come by value so the game folder can be appended as the last argument; standard input
  // is an empty file, so nothing typed reaches the converter.
  test::ConverterResult ConvertGiven(std::vector<std::string> options) {
    options.push_back(game_.string());
    const test::InputFile input(dir_.Path() / "input", "");
    return test::RunConverterWith(converter_, options, input.Fd());
  }
};

// Three identical records in FOO.SIO each name the same unknown character id, which gives the
// count of 3; the five-byte BAD.MOE cannot be decoded and is left out, which makes the status 3
// instead of 0.
TEST_F(RunSummaryEndToEndTest, SummaryNamesEveryProblemByFileAndQuietLeavesItOut) {
  // A character id past the last character, three times.
  dir_.Write("game/MES/FOO.SIO", Hex("3C 01 00 02 98 10  3C 01 00 02 98 10  3C 01 00 02 98 10"));
  dir_.Write("game/CG/BAD.MOE", Hex("4D 4D 44 1A 00"));
  // Paths in the notes are the game folder with a slash, then the file's place inside it.
  const std::string game = game_.string() + "/";
  // Each line is matched as a substring; the archive line stops after the comma, so whatever the
  // converter prints after the path is not fixed here.
  const std::vector<std::string> expected_lines = {
      "\nSummary\n",
      "  archive  " + (converter_ / "ZOD298.AVD").string() + ", ",
      "  entries  1 scenario, 0 character pictures, 0 CG pictures, 1 data file\n",
      "  problems 1 file left out, 3 unknown character ids\n",
      "    MES/FOO.SIO: 3 unknown character ids\n",
      "  left out of the archive\n    CG/BAD.MOE: Cannot decode " + game + "CG/BAD.MOE : too short\n",
  };

  // One data file, so the entries line reads "1 data file".
  dir_.Write("converter/DATA/A.DAT", "data");
  const auto run = ConvertGiven({});
  EXPECT_EQ(run.exit_status, 3);
  for (const std::string& line : expected_lines) EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
  EXPECT_EQ(run.err.find("No problems"), std::string::npos) << run.err;

  // The same folders converted again with -q: the status still reports the left-out picture, but
  // standard error stays empty.
  const auto quiet = ConvertGiven({"-q"});
  EXPECT_EQ(quiet.exit_status, 3);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, run.out);  // the console text does not depend on the summary
}

TEST_F(RunSummaryEndToEndTest, CleanRunSaysThereAreNoProblems) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/A.DAT", "data");
  const auto run = ConvertGiven({});
  EXPECT_EQ(run.exit_status, 0);
  // rfind from position 0 checks that the summary is the very first thing on standard error.
  EXPECT_EQ(run.err.rfind("\nSummary\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("  entries  1 scenario, 0 character pictures, 0 CG pictures, 1 data file\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.err.ends_with("  No problems: everything found is in the archive.\n")) << run.err;
  EXPECT_EQ(ConvertGiven({"--quiet"}).err, "");
}

// The file system here tells DUP.MOE from dup.moe, but both map to the entry DUP.PDT; the first
// file met keeps the name and every later one is left out.
TEST_F(RunSummaryEndToEndTest, LaterFileOfATakenEntryNameIsLeftOutAndTheArchivePassesItsCheck) {
  const auto picture = test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {1, 2, 3}));
  const auto other = test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {9, 9, 9}));
  dir_.Write("game/CG/DUP.MOE", picture);
  dir_.Write("game/CG/dup.moe", other);
  dir_.Write("game/CHAR/ABCDE0.MOE", picture);  // characters come before CG
  dir_.Write("game/SHADOW/ABCDE0S.SHW", test::ShadowFile(2, 2, std::vector<uint8_t>(4, 15)));
  dir_.Write("game/CG/abcde0.moe", other);
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  // Scenario MAIN.SIO becomes SEEN001.TXT, so this data file meets a name that is already taken.
  dir_.Write("converter/DATA/SEEN001.TXT", "a data file named like scenario 1");
  dir_.Write("converter/DATA/OTHER.DAT", "a data file");
  const std::string game = game_.string() + "/";
  const std::string data = (converter_ / "DATA").string() + "/";

  const auto run = ConvertGiven({"-q"});
  EXPECT_EQ(run.exit_status, 3);
  // Notes, even when quiet, each naming both files.
  for (const std::string& note :
       {"trh2avd: " + game + "CG/dup.moe is left out: its entry name DUP.PDT is already taken by " + game +
            "CG/DUP.MOE\n",
        "trh2avd: " + game + "CG/abcde0.moe is left out: its entry name ABCDE0.PDT is already taken by " + game +
            "CHAR/ABCDE0.MOE\n",
        "trh2avd: " + data + "SEEN001.TXT is left out: its entry name SEEN001.TXT is already taken by " + game +
            "MES/MAIN.SIO\n"}) {
    EXPECT_NE(run.err.find(note), std::string::npos) << note << "\n" << run.err;
  }
  // Names come back in alphabetical order, so index 3 is SEEN001.TXT; its bytes must not be the
  // data file's text.
  const ArchiveContents archive = test::ReadArchiveIndependently(test::ReadFileBytes(converter_ / "ZOD298.AVD"));
  EXPECT_EQ(archive.names, (std::vector<std::string>{"ABCDE0.PDT", "DUP.PDT", "OTHER.DAT", "SEEN001.TXT"}));
  EXPECT_NE(archive.data[3], test::Bytes("a data file named like scenario 1"));  // the scenario kept its name
  // avdtool verify must accept the archive, exit status 0 through the shell; its output is
  // discarded.
  const std::string verify = std::string(AVDTOOL_BINARY) + " verify " + test::Quoted((converter_ / "ZOD298.AVD").string());
  EXPECT_EQ(std::system((verify + " > /dev/null 2>&1").c_str()), 0);

  // The summary counts the same three left-out files, and the console text does not change from
  // the quiet run.
  const auto summarised = ConvertGiven({});
  EXPECT_NE(summarised.err.find("  problems 3 files left out, 3 entry names already taken\n"), std::string::npos)
      << summarised.err;
  EXPECT_NE(summarised.err.find("    CG/dup.moe: its entry name DUP.PDT is already taken by " + game + "CG/DUP.MOE\n"),
            std::string::npos)
      << summarised.err;
  EXPECT_EQ(summarised.out, run.out);
}

// With a folder named tmp.dat in the way the archive is never begun, so the status is 1, and the
// summary must neither say an old archive was kept nor report files left out.
TEST_F(RunSummaryEndToEndTest, SummaryOfAFailedRunSaysOnlyWhatIsTrue) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/A.DAT", "data");
  std::filesystem::create_directories(converter_ / "tmp.dat");  // the archive cannot be begun
  const std::string archive = (converter_ / "ZOD298.AVD").string();

  const auto without = ConvertGiven({});
  EXPECT_EQ(without.exit_status, 1);
  EXPECT_NE(without.err.find("  archive  not written; there is no archive at " + archive + "\n"), std::string::npos)
      << without.err;
  EXPECT_EQ(without.err.find("as it was"), std::string::npos) << without.err;
  EXPECT_EQ(without.err.find("left out"), std::string::npos) << without.err;
  EXPECT_NE(without.err.find("  problems\n    " + (converter_ / "tmp.dat").string() + ": could not be written\n"),
            std::string::npos)
      << without.err;

  // With an earlier archive present, the summary says that file is unchanged.
  dir_.Write("converter/ZOD298.AVD", "an earlier archive");
  const auto with = ConvertGiven({});
  EXPECT_EQ(with.exit_status, 1);
  EXPECT_NE(with.err.find("  archive  not written; " + archive + " is as it was\n"), std::string::npos) << with.err;
}

// A jump to a missing script and an unknown id are both counted, each written in the singular, yet
// the status stays 0 because no file is left out.
TEST_F(RunSummaryEndToEndTest, CountsOfOneAreSingular) {
  dir_.Write("game/MES/MAIN.SIO", Hex("02 'NOPE.SIO' 00  3C 01 00 02 98 10"));
  dir_.Write("converter/DATA/A.DAT", "data");
  const auto run = ConvertGiven({});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("  problems 1 jump to a missing script, 1 unknown character id\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("    MES/MAIN.SIO: 1 jump to a missing script, 1 unknown character id\n"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace trh2avd
