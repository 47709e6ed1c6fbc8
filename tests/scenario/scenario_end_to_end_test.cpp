// The converter run on game folders of scripts.

#include <gtest/gtest.h>

#include "common/cp932_text.h"
#include "support/converter_run.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

class ScenarioEndToEndTest : public test::ConverterFolders {};

std::vector<uint8_t> Scenario(const std::string& code_hex) {
  std::vector<uint8_t> scenario(99, 0);
  const std::string magic = "TPC32";
  std::copy(magic.begin(), magic.end(), scenario.begin());
  scenario[40] = scenario[80] = scenario[85] = scenario[90] = 1;
  const auto code = Hex(code_hex);
  scenario[95] = static_cast<uint8_t>(code.size());
  scenario[96] = static_cast<uint8_t>(code.size() >> 8);
  scenario.insert(scenario.end(), code.begin(), code.end());
  return scenario;
}

TEST_F(ScenarioEndToEndTest, ScriptsBecomeNumberedScenarios) {
  dir_.Write("game/Mes/start.sio", Hex("02 'MAIN.SIO' 00"));
  dir_.Write("game/Mes/main.sio", Hex("F0 82 A0 81 46 82 A2 00 28 00 00 'a' 00 FF 14 00 00 05 00 00 01 02 'start.sio' 00"));
  dir_.Write("game/Mes/empty.sio", Hex(""));
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConverting) + std::string(kFinished) +
                         std::string(kPressAnyKey));
  EXPECT_EQ(run.exit_status, 0);

  const ArchiveContents archive = ReadWrittenArchive();
  // The scan lists empty, main, start: main takes number 1, empty number 2 (a gap).
  EXPECT_EQ(archive.Names, (std::vector<std::string>{"SEEN001.TXT", "SEEN003.TXT"}));
  EXPECT_EQ(Entry(archive, "SEEN001.TXT"),
            Scenario("FF 81 6B 82 A0 81 6C 00 02 01 FF 81 79 81 7A 82 A2 00 01 "
                     "58 01 27 3E 22 00 FF 61 00 00 23 1E 01 27 3E 00 00 00 00 "
                     "3C 15 11 16 01 13"));
  EXPECT_EQ(Entry(archive, "SEEN003.TXT"), Scenario("16 01 11"));
}

TEST_F(ScenarioEndToEndTest, UnknownCommandWritesNoArchiveAndKeepsTheScenariosSoFar) {
  dir_.Write("game/MES/A.SIO", Hex("01 00 00"));
  dir_.Write("game/MES/B.SIO", Hex("01 00 00 EE"));
  dir_.Write("converter/ZOD298.AVD", "an earlier archive");
  const auto run = Convert();
  EXPECT_EQ(run.out, test::ConverterPreamble() + std::string(kConverting) +
                         "*************** Unkown Command 0xEE\n\n" + std::string(kConversionFailed) +
                         std::string(kPressAnyKey));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(test::ReadFileBytes(converter_ / "ZOD298.AVD"), test::Bytes("an earlier archive"));
  EXPECT_GT(std::filesystem::file_size(converter_ / "tmp.dat"), 0u);  // scenario 1 is kept there
}

}  // namespace
}  // namespace trh2avd
