// The converter run as a user runs it, outcome by outcome.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_reader.h"
#include "common/cp932_text.h"
#include "driver/conversion_run.h"
#include "support/converter_run.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::RunConverter;
using test::TempDir;

// Uses the shared folder fixture as it is.
class ConverterEndToEndTest : public test::ConverterFolders {};

TEST_F(ConverterEndToEndTest, WritesEveryDataFileIntoTheArchive) {
  MakeEmptyGame();
  dir_.Write("converter/DATA/b.dat", "second file, second file, second file");
  // Longer than the stored name, which is cut to 15 characters and upper-cased
  // ("A_LONG_DATA_FIL").
  dir_.Write("converter/DATA/A_long_data_file_name.bin", std::string(5000, 'z'));
  dir_.Write("converter/DATA/empty", "");
  // A subfolder of DATA adds no entry: three files give three names.
  std::filesystem::create_directories(converter_ / "DATA" / "folder");

  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + std::string(kFinishedLine) + std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 3);  // a game without scripts: no scenario
  EXPECT_FALSE(ConverterHas("tmp.dat"));
  EXPECT_FALSE(ConverterHas("ZOD298.AVD.part"));

  const ArchiveContents archive = ReadWrittenArchive();
  // Names are upper-cased and listed in sorted order, and the empty file keeps its entry.
  EXPECT_EQ(archive.names, (std::vector<std::string>{"A_LONG_DATA_FIL", "B.DAT", "EMPTY"}));
  EXPECT_EQ(archive.data[0], Bytes(std::string(5000, 'z')));
  EXPECT_EQ(archive.data[1], Bytes("second file, second file, second file"));
  EXPECT_TRUE(archive.data[2].empty());
  // Data in scan order: A_long... first, right after the directory.
  EXPECT_EQ(archive.directory[0].DataOffset, 64u + 3 * 32);
  // Each entry's data begins where the previous entry's packed data ends.
  EXPECT_EQ(archive.directory[1].DataOffset, 64u + 3 * 32 + archive.directory[0].PackedSize);
}

TEST_F(ConverterEndToEndTest, ArchiveWithoutScenarioOrDataIsWrittenButNotCalledComplete) {
  MakeEmptyGame();
  const std::string data = (converter_ / "DATA").string() + "/";
  const std::string no_scenario = "trh2avd: the archive has no scenario (no script in " + game_.string() + "/MES)";
  const std::string no_data = "the archive has no data file (no data folder at " + data +
                              "; give the player's data folder with --data DIR)";
  // The folder is typed inside single quotes, which the converter takes off.
  const auto run = RunConverter(converter_, std::string("'").append(game_.string()).append("'\n"));
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + std::string(kFinishedLine) + std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 3);
  // Neither a scenario nor a data file: the archive is 64 bytes, the size of the header with no
  // entries after it.
  EXPECT_EQ(std::filesystem::file_size(converter_ / "ZOD298.AVD"), 64u);
  EXPECT_NE(run.err.find(no_scenario), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("trh2avd: " + no_data), std::string::npos) << run.err;
  // The reason is printed twice, once as its own complaint and again on the summary's "missing"
  // line.
  EXPECT_NE(run.err.find("  missing  " + no_data), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("No problems"), std::string::npos) << run.err;

  // An empty DATA folder, or one that cannot be listed, is no better.
  std::filesystem::create_directories(converter_ / "DATA");
  const auto empty = RunConverter(converter_, game_.string() + "\n");
  EXPECT_EQ(empty.exit_status, 3);
  EXPECT_NE(empty.err.find("  missing  the archive has no data file (no file could be added from " + data + ")"),
            std::string::npos)
      << empty.err;
}

TEST_F(ConverterEndToEndTest, CancelledChoiceCreatesNoFile) {
  // The answers are an empty line, end of input with nothing typed, a missing folder, and a file
  // instead of a folder.
  for (const std::string& answer :
       std::vector<std::string>{"\n", "", "/no/such/folder\n", (dir_.Path() / "a_file").string() + "\n"}) {
    dir_.Write("a_file", "not a folder");
    const auto run = RunConverter(converter_, answer);
    EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kCancelledLine) + std::string(kPressAnyKeyLine)) << answer;
    EXPECT_EQ(run.exit_status, 1) << answer;
    EXPECT_FALSE(ConverterHas("tmp.dat")) << answer;
    EXPECT_FALSE(ConverterHas("ZOD298.AVD")) << answer;
  }
}

TEST_F(ConverterEndToEndTest, UnwritableConverterFolderFailsBeforeAnyStage) {
  MakeEmptyGame();
  // A folder in the place of tmp.dat makes its creation fail, so the run stops before the
  // converting line.
  std::filesystem::create_directory(converter_ / "tmp.dat");  // cannot be created as a file, even by root
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + "********** Cannot create " + converter_.string() +
                         "/tmp.dat : Is a directory\n" + std::string(kArchiveFailedLine) + std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(ConverterHas("ZOD298.AVD"));
}

TEST_F(ConverterEndToEndTest, FailedArchiveWriteIsReportedAsAFailure) {
  MakeEmptyGame();
  dir_.Write("converter/DATA/a.dat", "data");
  // Here the failure comes later: the converting line is printed before the partial archive cannot
  // be created, and no archive takes its place.
  std::filesystem::create_directory(converter_ / "ZOD298.AVD.part");
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + "********** Cannot create " + converter_.string() +
                         "/ZOD298.AVD.part : Is a directory\n" + std::string(kArchiveFailedLine) +
                         std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(ConverterHas("ZOD298.AVD"));
}

TEST_F(ConverterEndToEndTest, Utf8LocaleShowsTheMessagesInUtf8) {
  // Under a UTF-8 locale, the cancelled line and the press-any-key line are printed in UTF-8.
  const auto run = RunConverter(converter_, "\n", "C.UTF-8");
  EXPECT_NE(run.out.find("中止しました.\n\n何かキーを押してください.\n"), std::string::npos) << run.out;
}

TEST_F(ConverterEndToEndTest, BundledSampleGameConvertsCleanly) {
  // The bundled sample's data folder is copied beside the converter, so the run has both a
  // scenario and data and ends with status 0.
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "DATA", converter_ / "DATA");
  const auto run = RunConverter(converter_, std::string(TRH2AVD_SAMPLE_DIR) + "/game\n");
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + std::string(kFinishedLine) +
                         std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(ReadWrittenArchive().names,
            (std::vector<std::string>{"BG_01.PDT", "CIP_MAP.PDT", "MIA_B051.PDT", "MIA_F03.PDT", "SAMPLE.DAT",
                                      "SEEN001.TXT", "SEEN002.TXT"}));
}

}  // namespace
}  // namespace trh2avd
