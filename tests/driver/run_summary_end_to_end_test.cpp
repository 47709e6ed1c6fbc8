// The summary a run ends with on standard error, and the notes on entries
// the player cannot tell apart.

#include <gtest/gtest.h>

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

class RunSummaryEndToEndTest : public test::ConverterFolders {
 protected:
  test::ConverterResult ConvertGiven(std::vector<std::string> options) {
    options.push_back(game_.string());
    const test::InputFile input(dir_.Path() / "input", "");
    return test::RunConverterWith(converter_, options, input.Fd());
  }
};

TEST_F(RunSummaryEndToEndTest, SummaryNamesEveryProblemByFileAndQuietLeavesItOut) {
  // A character id past the last character, three times.
  dir_.Write("game/MES/FOO.SIO", Hex("3C 01 00 02 98 10  3C 01 00 02 98 10  3C 01 00 02 98 10"));
  dir_.Write("game/CG/BAD.MOE", Hex("4D 4D 44 1A 00"));
  const std::string game = game_.string() + "/";
  const std::vector<std::string> expected_lines = {
      "\nSummary\n",
      "  archive  " + (converter_ / "ZOD298.AVD").string() + ", ",
      "  entries  1 scenario, 0 character pictures, 0 CG pictures, 0 data files\n",
      "  problems 1 file left out, 3 unknown character ids\n",
      "    MES/FOO.SIO: 3 unknown character ids\n",
      "  left out of the archive\n    CG/BAD.MOE: Cannot decode " + game + "CG/BAD.MOE : too short\n",
  };

  const auto run = ConvertGiven({});
  EXPECT_EQ(run.exit_status, 3);
  for (const std::string& line : expected_lines) EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
  EXPECT_EQ(run.err.find("No problems"), std::string::npos) << run.err;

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
  EXPECT_EQ(run.err.rfind("\nSummary\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("  entries  1 scenario, 0 character pictures, 0 CG pictures, 1 data file\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.err.ends_with("  No problems: everything found is in the archive.\n")) << run.err;
  EXPECT_EQ(ConvertGiven({"--quiet"}).err, "");
}

TEST_F(RunSummaryEndToEndTest, EntriesOfOneNameAreReported) {
  const auto picture = test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {1, 2, 3}));
  dir_.Write("game/CG/dup.moe", picture);
  dir_.Write("game/CG/DUP.MOE", picture);
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/SEEN001.TXT", "a data file named like scenario 1");
  const std::string game = game_.string() + "/";
  const std::string data = (converter_ / "DATA").string() + "/";

  const auto run = ConvertGiven({"-q"});
  EXPECT_EQ(run.exit_status, 3);  // the player can reach only one of each pair
  // Notes, even when quiet: the player would find only one of each pair.
  for (const std::string& note :
       {"trh2avd: two entries named DUP.PDT, from " + game + "CG/DUP.MOE and " + game + "CG/dup.moe;",
        "trh2avd: two entries named SEEN001.TXT, from " + game + "MES/MAIN.SIO and " + data + "SEEN001.TXT;"}) {
    EXPECT_NE(run.err.find(note), std::string::npos) << note << "\n" << run.err;
  }
  EXPECT_EQ(test::ReadArchiveIndependently(test::ReadFileBytes(converter_ / "ZOD298.AVD")).names,
            (std::vector<std::string>{"DUP.PDT", "DUP.PDT", "SEEN001.TXT", "SEEN001.TXT"}));

  const auto summarised = ConvertGiven({});
  EXPECT_NE(summarised.err.find(", 2 entries of the same name\n"), std::string::npos) << summarised.err;
}

}  // namespace
}  // namespace trh2avd
