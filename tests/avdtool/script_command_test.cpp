// avdtool script: a scenario as a listing, as its text and as JSON, fitted
// to the terminal's columns; verify walks every scenario.

#include "avdtool/script_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "avdtool/avdtool_fixture.h"
#include "avdtool/text_columns.h"
#include "support/converter_run.h"
#include "support/scenario_fixture.h"

namespace trh2avd::avdtool::test {
namespace {

using trh2avd::test::Hex;

// A scene of most commands; the goto at 0x86 leads inside the calculation
// at 0x79.
constexpr const char* kScene =
    "59 01 15 'T1' 00 60 04 10 03 16 10 03 15 00 "
    "0E 01 'BGM_03' 00 "
    "0B 30 "
    "59 01 11 'BG_01' 00 "
    "0B 05 40 11 12 "
    "0B 22 01 40 11 12 03 'MIA_F03' 00 10 10 2F 18 2F 1D 28 07 10 "
    "FF 81 6B 82 DD 82 A0 81 6C 00 02 01 "                  // 〔みあ〕, a speaker's name
    "FF 81 79 81 7A 82 B1 81 96 82 4F 82 50 00 01 "         // 【】こ＊０１
    "58 01 27 3E 22 00 FF 'yes' 00 00 FF 'no' 00 00 23 1E 02 27 3E 79 00 00 00 7C 00 00 00 "
    "3C 1A 11 "
    "15 28 47 1A 10 29 8E 00 00 00 "
    "1C 7A 00 00 00 "
    "16 01 12 ";

struct ScriptRun {
  int status = -1;
  std::string out;
  std::string err;
};

class ScriptCommandTest : public AvdtoolTest {
 protected:
  // Directory order is BG_01.PDT, NOTES.DAT, SEEN001.TXT, so the refusal test expects the picture
  // at index 0 and the data at index 1. code replaces kScene when a test needs other bytecode.
  std::string SceneArchive(std::vector<uint8_t> code = Hex(kScene)) {
    return WriteArchive({{"SEEN001.TXT", ScenarioEntry(code)},
                         {"BG_01.PDT", PictureEntry(2, 2, {0x001F})},
                         {"NOTES.DAT", std::vector<uint8_t>(10, 'n')}});
  }
  // text and json choose the output form, and width is the column limit lines are wrapped within;
  // 0 means no limit, as the wrapping test shows. Both streams and the status are kept, so tests
  // can check each one.
  ScriptRun Script(const std::string& archive, const std::string& name, bool text = false, bool json = false,
             size_t width = 80) {
    std::ostringstream out, err;
    ScriptRun run;
    run.status = RunScript({archive, name, text, json, width}, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};

TEST_F(ScriptCommandTest, ListingShowsEveryCommandWithItsOffsetAndOperands) {
  const ScriptRun run = Script(SceneArchive(), "SEEN001.TXT");
  // Each line shows a 4-digit hex offset, the command padded to a column, and its operands. Lines
  // of a command's parts or answers are indented beneath the operands. The if's target 0x008E is
  // the code size, hence "(the end)".
  EXPECT_EQ(run.out,
            "0000  slot         5 = T1\n"
            "0006  titles       slots 6, 5\n"
            "000F  music        BGM_03\n"
            "0018  clear\n"
            "001A  slot         1 (picture) = BG_01\n"
            "0023  show         slot 1, effect 2\n"
            "0028  characters   1 picture over slot 1, effect 2\n"
            "                     MIA_F03   at 120,0  region 0,0-399,479\n"
            "0040  name         〔みあ〕\n"
            "004C  text         【】こ＊０１\n"
            "005B  choice       2 answers into v999\n"
            "                     1) goto 0x0079  yes\n"
            "                     2) goto 0x007C  no\n"
            "0079  calc         v10 += 1\n"
            "007C  if           v10 >= 0 goto 0x008E (the end)\n"
            "0086  goto         0x007A (no command there)\n"
            "008B  scenario     2 (SEEN002.TXT)\n");
  // 142 is 0x8E bytes of code. The goto at 0x86 lands at 0x7A, one byte into the calculation at
  // 0x79, and this one bad jump makes the status 1.
  EXPECT_EQ(run.err, "SEEN001.TXT: 14 commands, 142 bytes of code, 1 jump to no command\n");
  EXPECT_EQ(run.status, 1);
  // By its number, the same.
  EXPECT_EQ(Script(SceneArchive(), "1").out, run.out);
}

TEST_F(ScriptCommandTest, TextShowsWhatAReaderSees) {
  // Only what a reader sees is printed: the title slot as a heading, the speaker's name run into
  // the text, and the answers numbered.
  const ScriptRun run = Script(SceneArchive(), "SEEN001.TXT", true);
  EXPECT_EQ(run.out,
            "== T1 ==\n"
            "\n"
            "〔みあ〕こ■\n"
            "\n"
            "  1) yes\n"
            "  2) no\n"
            "\n");
}

TEST_F(ScriptCommandTest, JsonCarriesEveryOperand) {
  const ScriptRun run = Script(SceneArchive(), "SEEN001.TXT", false, true);
  // Each part is looked up as a substring, so the test does not depend on the parts' order.
  // Offsets, codes and targets are decimal here: 24 is 0x18, 40 is 0x28, code 11 is 0x0B, 88 is
  // 0x58 and 142 is 0x8E.
  for (const char* part : {
           "{\"entry\": \"SEEN001.TXT\", \"code_size\": 142, \"complete\": true,\n \"commands\": [\n",
           "{\"offset\": 24, \"size\": 2, \"command\": \"clear\", \"code\": 11, \"form\": 48}",
           "{\"offset\": 40, \"size\": 24, \"command\": \"characters\", \"code\": 11, \"form\": 34, \"picture\": "
           "{\"slot\": 1}, \"numbers\": [2], \"pictures\": [{\"name\": \"MIA_F03\", \"numbers\": [0, 0, 399, 479, "
           "120, 0]}]}",
           "\"command\": \"name\", \"code\": 255, \"text\": \"〔みあ〕\"}",
           "\"command\": \"choice\", \"code\": 88, \"form\": 1, \"numbers\": [999, 999], \"answers\": [{\"text\": "
           "\"yes\", \"target\": 121}, {\"text\": \"no\", \"target\": 124}]}",
           "\"command\": \"if\", \"code\": 21, \"condition\": \">=\", \"condition_code\": 71, \"value_is_variable\": "
           "false, \"numbers\": [10, 0], \"target\": 142}",
           "\n ]}\n"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nnot in\n" << run.out;
  }
  // In text and JSON form, each reader-visible item becomes one object. The offsets are those of
  // the name command (64 = 0x40) and the choice (91 = 0x5B).
  const ScriptRun text = Script(SceneArchive(), "SEEN001.TXT", true, true);
  EXPECT_NE(text.out.find("{\"offset\": 64, \"kind\": \"text\", \"speaker\": \"〔みあ〕\", \"text\": \"こ■\"}"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("{\"offset\": 91, \"kind\": \"choice\", \"answers\": [\"yes\", \"no\"]}"), std::string::npos);
}

TEST_F(ScriptCommandTest, LongTextsWrapWithinTheWidth) {
  // Builds one text command in the layout of kScene's: FF, then 60 × あ、 (4 bytes and 4 columns
  // each, 240 columns in all), then 00 01.
  std::vector<uint8_t> code = Hex("FF");
  for (int i = 0; i < 60; ++i) code.insert(code.end(), {0x82, 0xA0, 0x81, 0x41});  // あ、
  code.insert(code.end(), {0x00, 0x01});
  const std::string archive = SceneArchive(code);
  for (const bool text : {false, true}) {
    for (const size_t width : {size_t{80}, size_t{50}}) {
      // Both the listing and the text form, at widths 80 and 50, must wrap into at least three
      // lines. Every line must fit the width, and 、 must never begin a line, not even right after
      // the indent's space.
      const ScriptRun run = Script(archive, "1", text, false, width);
      std::istringstream lines(run.out);
      size_t count = 0;
      for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(DisplayWidth(line), width) << line;
        EXPECT_FALSE(line.find(" 、") != std::string::npos || line.starts_with("、")) << "a line starts with 、";
      }
      EXPECT_GE(count, 3u) << run.out;
    }
  }
  // With width 0 the only newline is the last character, so the whole output is one line.
  EXPECT_EQ(Script(archive, "1", false, false, 0).out.find('\n'), Script(archive, "1", false, false, 0).out.size() - 1)
      << "no limit: one line";
}

// DisplayWidth gives ASCII and halfwidth katakana one column and fullwidth kana two. Characters
// whose width depends on the terminal, such as ■ and …, count two.
TEST(TextColumnsTest, WidthsAndBreaks) {
  EXPECT_EQ(DisplayWidth("abc"), 3u);
  EXPECT_EQ(DisplayWidth("あいう"), 6u);
  EXPECT_EQ(DisplayWidth("ｱｲ"), 2u);  // halfwidth katakana
  EXPECT_EQ(DisplayWidth("■…"), 4u);  // widths that depend on the terminal count two
  const struct {
    const char* text;
    size_t first, rest;
    // WrapColumns takes the first line's width and then the width of every later line. "あいうえお" at
    // 4 then 6 gives "あい" (4 columns) and "うえお" (6). At width 4, "あい、うえ" cannot leave 、 to start a
    // line, so い moves down with it. A line holds at least one character even when that character
    // is wider than the limit. A width of 0 puts the whole text on one line, and empty text gives
    // one empty line.
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, 10, {""}},
      {"あいうえお", 4, 6, {"あい", "うえお"}},
      {"あい、うえ", 4, 4, {"あ", "い、", "うえ"}},  // 、 never starts a line
      {"one two three", 8, 8, {"one two", "three"}},
      {"abcdefghij", 4, 4, {"abcd", "efgh", "ij"}},
      {"あ", 1, 1, {"あ"}},  // at least one character a line
      {"あいうえお", 0, 0, {"あいうえお"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapColumns(c.text, c.first, c.rest), c.lines) << c.text;
}

TEST_F(ScriptCommandTest, UnreadableBytecodeStopsWithItsOffset) {
  // The code is clear (0B 30), scenario 2 (16 01 12), then a calculation at 0x05 whose operand
  // byte 0x70 at 0x07 cannot be read. The listing ends with a (stop) line, the error stream gives
  // both offsets, and the status is 1.
  const ScriptRun run = Script(SceneArchive(Hex("0B 30 16 01 12 3B 10 70")), "SEEN001.TXT");
  EXPECT_EQ(run.out,
            "0000  clear\n"
            "0002  scenario     2 (SEEN002.TXT)\n"
            "0005  (stop)       unreadable from here: at 0x0007, the calculation's operand:\n"
            "                   0x70 is no packed number (it says 7 bytes)\n");
  EXPECT_EQ(run.err,
            "avdtool: SEEN001.TXT: unreadable from code offset 0x0007 (in the command at 0x0005): the calculation's "
            "operand: 0x70 is no packed number (it says 7 bytes)\n");
  EXPECT_EQ(run.status, 1);
}

TEST_F(ScriptCommandTest, WhatIsNoScenarioIsRefused) {
  const std::string archive = SceneArchive();
  // For an unknown name, a picture and plain data, the output stays empty and the message names
  // the entry's index and record offset.
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {"SEEN009.TXT", "avdtool: no entry named \"SEEN009.TXT\"\n"},
           {"BG_01.PDT", "avdtool: entry 0 \"BG_01.PDT\" (record at 0x40) is not a scenario\n"},
           {"NOTES.DAT", "avdtool: entry 1 \"NOTES.DAT\" (record at 0x60) is not a scenario\n"}}) {
    const ScriptRun run = Script(archive, name);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, message) << name;
  }
  // An archive file that does not exist also gives status 1.
  EXPECT_EQ(Script(dir_.Folder() + "missing.avd", "1").status, 1);
}

TEST_F(ScriptCommandTest, VerifyWalksEveryScenario) {
  // SEEN002 names scenario 4 (absent) at 0x02 and scenario 0 at 0x05, then has an unreadable
  // calculation at 0x08. SEEN003 names GONE twice and jumps at 0x33 to 0x100, past its 0x38 bytes
  // of code. Sorted by name, the scenarios are entries 2 to 4, with records at 0x80 to 0xC0.
  const std::string archive = WriteArchive({
      {"SEEN001.TXT", ScenarioEntry(Hex(kScene))},
      {"SEEN002.TXT", ScenarioEntry(Hex("0B 30 16 01 14 16 01 10 3B 10 70"))},
      {"SEEN003.TXT", ScenarioEntry(Hex("59 01 11 'GONE' 00 59 01 11 'GONE' 00 0B 22 01 40 11 12 03 'MIA_F03' 00 "
                                        "10 10 2F 18 2F 1D 28 07 10 59 01 11 'NO' 00 0B 05 '*' 00 12 1C 00 01 00 00"))},
      {"BG_01.PDT", PictureEntry(2, 2, {0x001F})},
      {"MIA_F03.PDT", PictureEntry(2, 2, {0x001F})},
  });
  const Verdict verdict = Verify(archive);
  // The report is compared whole. A picture named twice gives one warning with a count, and each
  // entry's faults come before its warnings whatever their offsets.
  EXPECT_EQ(verdict.out,
            "fault: entry 2 \"SEEN001.TXT\" (record at 0x80): at 0x0086: a jump to 0x007A, inside the command at 0x0079\n"
            "fault: entry 3 \"SEEN002.TXT\" (record at 0xA0): at 0x000A (in the command at 0x0008): the bytecode is "
            "unreadable: the calculation's operand: 0x70 is no packed number (it says 7 bytes)\n"
            "warning: entry 3 \"SEEN002.TXT\" (record at 0xA0): at 0x0005: a jump to scenario 0, which is none (the "
            "converter did not find its script)\n"
            "warning: entry 3 \"SEEN002.TXT\" (record at 0xA0): at 0x0002: scenario 4 is not in the archive (no "
            "SEEN004.TXT)\n"
            "fault: entry 4 \"SEEN003.TXT\" (record at 0xC0): at 0x0033: a jump to 0x0100, past the end of the code "
            "at 0x0038\n"
            "warning: entry 4 \"SEEN003.TXT\" (record at 0xC0): at 0x0000: picture GONE is not in the archive (no "
            "GONE.PDT), named 2 times\n");
  EXPECT_EQ(verdict.status, 1);
  EXPECT_NE(verdict.err.find("5 entries checked, 3 faults, 3 warnings"), std::string::npos) << verdict.err;
}

class ScriptSampleTest : public trh2avd::test::ConverterFolders {};

// The sample game's scenarios read whole, and every listing line fits 80 columns.
TEST_F(ScriptSampleTest, TheSampleGameReadsWholeWithin80Columns) {
  // The sample's DATA folder is copied beside the converter, and the converter is run with the
  // game folder as its input line. Its archive is then listed in both forms, each of which must
  // end with status 0 and fit 80 columns.
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "DATA", converter_ / "DATA");
  ASSERT_EQ(trh2avd::test::RunConverter(converter_, std::string(TRH2AVD_SAMPLE_DIR) + "/game\n").exit_status, 0);
  const std::string archive = (converter_ / "ZOD298.AVD").string();
  for (const char* name : {"SEEN001.TXT", "SEEN002.TXT"}) {
    for (const bool text : {false, true}) {
      std::ostringstream out, err;
      EXPECT_EQ(RunScript({archive, name, text, false, 80}, out, err), 0) << name << err.str();
      std::istringstream lines(out.str());
      for (std::string line; std::getline(lines, line);) EXPECT_LE(DisplayWidth(line), 80u) << line;
      EXPECT_FALSE(out.str().empty());
    }
  }
}

class GeneratedGameTest : public trh2avd::test::ConverterFolders {};

// Games of the full-size generator's scripts (a dozen of them, without the
// pictures), for a few seeds: every scenario reads to its end with every
// jump on a command; the only warnings are the pictures left out.
TEST_F(GeneratedGameTest, EveryScenarioOfGeneratedGamesWalksClean) {
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "DATA", converter_ / "DATA");
  for (const int seed : {1, 2, 3}) {
    std::filesystem::remove_all(game_);
    std::filesystem::create_directories(game_ / "MES");
    // Loads make_sample_game.py from the sample folder as a module. It seeds Python's random with
    // "game:" plus the seed and writes 12 scripts into MES using the 20 background names BG_001 to
    // BG_020.
    const std::string command =
        "python3 -c 'import importlib.util, random, sys\n"
        "spec = importlib.util.spec_from_file_location(\"gen\", sys.argv[1] + \"/make_sample_game.py\")\n"
        "gen = importlib.util.module_from_spec(spec); spec.loader.exec_module(gen)\n"
        "rng = random.Random(\"game:\" + sys.argv[3])\n"
        "ids, names, per_character = gen.choose_characters(rng, 60)\n"
        "gen.write_scripts(rng, sys.argv[2], 12, [\"BG_%03d\" % i for i in range(1, 21)], per_character)\n' " +
        trh2avd::test::Quoted(TRH2AVD_SAMPLE_DIR) + " " + trh2avd::test::Quoted((game_ / "MES").string()) + " " +
        std::to_string(seed);
    // std::system returns 0 only if the shell ran python and python exited with 0.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(trh2avd::test::RunConverter(converter_, game_.string() + "\n").exit_status, 0) << "seed " << seed;
    const Verdict verdict = Verify((converter_ / "ZOD298.AVD").string());
    // Every output line must be a warning about a picture, since the generated games have none.
    EXPECT_NE(verdict.err.find("13 entries checked, 0 faults"), std::string::npos) << "seed " << seed << verdict.err;
    std::istringstream lines(verdict.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_NE(line.find(": picture "), std::string::npos) << "seed " << seed << ": " << line;
    }
  }
}

}  // namespace
}  // namespace trh2avd::avdtool::test
