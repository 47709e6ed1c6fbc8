// The converter run on game folders of scripts.

#include <gtest/gtest.h>

#include "common/cp932_text.h"
#include "support/converter_run.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectedScenario;
using test::Hex;

class ScenarioEndToEndTest : public test::ConverterFolders {};

TEST_F(ScenarioEndToEndTest, ScriptsBecomeNumberedScenarios) {
  dir_.Write("game/Mes/start.sio", Hex("02 'MAIN.SIO' 00"));
  dir_.Write("game/Mes/main.sio", Hex("F0 82 A0 81 46 82 A2 00 28 00 00 'a' 00 FF 14 00 00 05 00 00 01 02 'start.sio' 00"));
  dir_.Write("game/Mes/empty.sio", Hex(""));
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + std::string(kFinishedLine) +
                         std::string(kPressAnyKeyLine));
  // The empty script keeps its number and stores nothing, as it always
  // has, but not in silence (there is no data folder either): it is named on standard error and counted.
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_NE(run.err.find("trh2avd: " + game_.string() + "/MES/EMPTY.SIO is empty: no SEEN002.TXT; left out\n"),
            std::string::npos)
      << run.err;

  const ArchiveContents archive = ReadWrittenArchive();
  // The scan lists empty, main, start: main takes number 1, empty number 2 (a gap).
  EXPECT_EQ(archive.names, (std::vector<std::string>{"SEEN001.TXT", "SEEN003.TXT"}));
  EXPECT_EQ(Entry(archive, "SEEN001.TXT"),
            ExpectedScenario("FF 81 6B 82 A0 81 6C 00 02 01 FF 81 79 81 7A 82 A2 00 01 "
                     "58 01 27 3E 22 00 FF 61 00 00 23 1E 01 27 3E 00 00 00 00 "
                     "3C 15 11 16 01 13"));
  EXPECT_EQ(Entry(archive, "SEEN003.TXT"), ExpectedScenario("16 01 11"));
}

TEST_F(ScenarioEndToEndTest, ScriptUsingEveryCommandByteTranslatesWhole) {
  // Each command with the bytecode it gives; jumps lead to source offset 0.
  const std::vector<std::pair<const char*, const char*>> commands = {
      {"15 01 00 05 00 00 03", "3D 15 13 15 28 47 15 10 29 10 00 00 00 3B 15 10"},
      {"0B", "3B 20 32 26 01 3B 10 25 01 49 21 32 A0 32 49 22 32 90 15 28 52 21 32 22 32 29 32 00 00 00 "
             "49 10 20 32 3C 20 32 11 15 28 44 20 32 2C 01 29 19 00 00 00"},
      {"01 00 00", "1C 00 00 00 00"},
      {"02 'Main.Sio' 00", "16 01 11"},
      {"03 00 00 05 00 00 06", "57 15 10 15"},
      {"05 00 00", "0B 30 59 01 11 4E 4F 00 0B 05 40 11 10 16 01 26 3E"},
      {"07 00 00 00 01", "16 02 23 3E"},
      {"08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01",
       "3B 29 02 10 3B 2A 02 10 3B 2B 02 10 3B 2C 02 10 3B 2D 02 10 3B 2E 02 10 3B 2F 02 10 3B 20 03 10 3B 21 03 11"},
      {"09", "16 02 24 3E"},
      {"0A 'T' 00", "59 01 15 54 00 60 04 10 03 16 10 03 15 00"},
      {"0C 00 00 00 00", ""},
      {"14 00 00 05 00 00 03", "3C 15 13"},
      {"16 00 00 05 00 00 03", "3B 15 13"},
      {"1E 00 00 01 00 00 00 00 00 00 00 77", "15 28 3B 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"1F 00 00 01 00 00 00 00 00 00 00 77", "15 28 3A 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"20 00 00 01 00 00 00 00 00 00 00 77", "15 28 46 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"21 00 00 01 00 00 00 00 00 00 00 77", "15 28 47 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"22 00 00 01 00 00 00 00 00 00 00 77", "15 28 44 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"23 00 00 01 00 00 00 00 00 00 00 77", "15 28 45 11 10 29 00 00 00 00 1C 00 00 00 00"},
      {"28 00 00 'a' 00 FF", "58 01 27 3E 22 00 FF 61 00 00 23 1E 01 27 3E 00 00 00 00"},
      {"29 00 00 01 00 00 00 00 02 FF", "15 28 3A 11 12 29 00 00 00 00"},
      {"32 00 07", "0E 01 'BGM_07' 00"},
      {"33", "0E 10 24 06"},
      {"34 00 04", "0E 30 'Alarm' 00"},
      {"35 'x' 00", ""},
      {"3C 01 00 00 04 B3", "0B 30 0B 22 01 40 11 12 03 'SAT_B012' 00 10 10 2F 18 2F 1D 28 07 10"},
      {"3D", "0B 30 0B 05 40 11 12"},
      {"3E 'bg.moe' 00", "0B 30 59 01 11 'BG' 00 0B 05 40 11 12"},
      {"3F", "0B 30 59 01 11 4E 4F 00 68 01 11 10 10 10 0B 05 2A 00 12"},
      {"F0 82 A0 00", "FF 82 A0 00 01"},
  };
  std::vector<uint8_t> script;
  std::string code;
  for (const auto& [source, output] : commands) {
    const auto bytes = Hex(source);
    script.insert(script.end(), bytes.begin(), bytes.end());
    code = code + output + " ";
  }
  dir_.Write("game/MES/MAIN.SIO", script);
  const auto run = Convert();
  EXPECT_EQ(run.exit_status, 3) << run.out;  // no data folder
  const ArchiveContents archive = ReadWrittenArchive();
  EXPECT_EQ(Entry(archive, "SEEN001.TXT"), ExpectedScenario(code));
}

// Two scripts whose names differ only in letter case: both translated, each
// under its own number, and nothing said about them; the console text is
// that of any clean run, and nothing is left out (status 3 is for the data
// folder this game lacks).
TEST_F(ScenarioEndToEndTest, ScriptsWhoseNamesDifferInCaseAreBothConverted) {
  dir_.Write("game/MES/MAIN.SIO", Hex("02 'b.sio' 00"));
  dir_.Write("game/MES/B.sio", Hex("01 00 00"));
  dir_.Write("game/MES/b.SIO", Hex("01 00 00 01 00 00"));
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) + std::string(kFinishedLine) +
                         std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_EQ(run.err.find("left out"), std::string::npos) << run.err;
  const ArchiveContents archive = ReadWrittenArchive();
  EXPECT_EQ(archive.names, (std::vector<std::string>{"SEEN001.TXT", "SEEN002.TXT", "SEEN003.TXT"}));
  // Listed B.sio, b.SIO, MAIN.SIO: MAIN.SIO takes number 1, B.sio number 3.
  EXPECT_EQ(Entry(archive, "SEEN001.TXT"), ExpectedScenario("16 01 12"));  // the jump by name: the first listed
  EXPECT_EQ(Entry(archive, "SEEN002.TXT"), ExpectedScenario("1C 00 00 00 00 1C 00 00 00 00"));  // b.SIO
  EXPECT_EQ(Entry(archive, "SEEN003.TXT"), ExpectedScenario("1C 00 00 00 00"));                 // B.sio
}

TEST_F(ScenarioEndToEndTest, UnknownCommandWritesNoArchiveAndKeepsTheScenariosSoFar) {
  dir_.Write("game/MES/A.SIO", Hex("01 00 00"));
  dir_.Write("game/MES/B.SIO", Hex("01 00 00 EE"));
  dir_.Write("converter/ZOD298.AVD", "an earlier archive");
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConvertingLine) +
                         "*************** Unkown Command 0xEE\n\n" + std::string(kConversionFailedLine) +
                         std::string(kPressAnyKeyLine));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(test::ReadFileBytes(converter_ / "ZOD298.AVD"), test::Bytes("an earlier archive"));
  EXPECT_GT(std::filesystem::file_size(converter_ / "tmp.dat"), 0u);  // scenario 1 is kept there
}

}  // namespace
}  // namespace trh2avd
