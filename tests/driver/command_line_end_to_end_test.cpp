// The converter's command line run as a user runs it: a game folder given
// or typed, the exit status of each outcome, bad command lines, folders that
// are no game's, and where the archive, its temporary file and the data
// come from.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp932_text.h"
#include "support/converter_process.h"
#include "support/converter_run.h"
#include "support/independent_archive_reader.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

namespace fs = std::filesystem;
using test::Hex;
using test::TempDir;

// Every path below a folder, to see that a run created or removed nothing.
std::set<std::string> Tree(const fs::path& folder) {
  // Directories are listed as well as files, so a folder that is created and left behind also
  // shows up; the set makes the comparison independent of the order of iteration.
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.insert(entry.path().string());
  return paths;
}

// Words with "GAME" and "ROW" standing for the game folder and the row's folder.
std::vector<std::string> Expand(const std::vector<std::string>& words, const fs::path& row) {
  std::vector<std::string> expanded;
  for (std::string word : words) {
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"GAME", (row / "game").string()}, {"ROW", row.string()}}) {
      // rfind(name, 0) matches only at position 0, so only a leading word is replaced:
      // "ROW/nowhere/out.avd" becomes the row's path followed by "/nowhere/out.avd", "GAME"
      // becomes row/game, and words such as "-o" or "" stay as they are.
      if (word.rfind(name, 0) == 0) word = value + word.substr(name.size());
    }
    expanded.push_back(word);
  }
  return expanded;
}

// With an empty `shown` this is the prompt line as printed when the answer is read from standard
// input, with nothing after the colon; the given-folder test swaps it for the line carrying the
// folder.
std::string Prompt(const std::string& shown) { return std::string(kFolderDialogTitle) + ": " + shown + "\n"; }

// The outcome line followed by the press-any-key line is the end of standard output in every run
// that gets past the command line.
std::string WithKeyPrompt(std::string_view outcome_line) {
  return std::string(outcome_line) + std::string(kPressAnyKeyLine);
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size check comes first so the unsigned subtraction cannot wrap when the text is shorter
  // than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Extends the shared folder fixture (dir_, game_, converter_) with a game whose conversion prints
// messages on standard output.
class CommandLineEndToEndTest : public test::ConverterFolders {
 protected:
  // A game with messages on standard output: a scenario and a damaged picture.
  void MakeGameWithMessages() const {
    // A three-byte script that converts; the other tests use the same bytes as their good
    // scenario.
    dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
    // A picture cut short after its first bytes, so it cannot be decoded and is named in a "Cannot
    // decode" message.
    dir_.Write("game/CG/BAD.MOE", Hex("4D 4D 44 1A 00"));
    // A 2x2 picture whose four pixels share one colour, which decodes.
    dir_.Write("game/CG/GOOD.MOE", test::RunLengthMoe(2, 2, std::vector<test::Colour>(4, {1, 2, 3})));
  }
};

TEST_F(CommandLineEndToEndTest, GivenFolderShowsOnThePromptLineAndReadsNoInput) {
  MakeGameWithMessages();
  // Each spelling is tried with and without a trailing slash, typed and given, and the two outputs
  // are compared.
  for (const std::string& spelling : {game_.string(), game_.string() + "/"}) {
    const auto typed = test::RunConverter(converter_, spelling + "\n");
    // Input that would cancel the run if it were read.
    const test::InputFile input(dir_.Path() / "input", "\n");
    const auto given = test::RunConverterWith(converter_, {spelling}, input.Fd());

    EXPECT_EQ(input.Consumed(), 0) << spelling;
    // Status 3: converted, but the damaged picture is left out and there is no data folder.
    EXPECT_EQ(given.exit_status, 3) << spelling;
    EXPECT_EQ(typed.exit_status, 3) << spelling;
    // The typed run's output is the reference; only its prompt line may differ, by the folder
    // shown after the colon.
    std::string expected = typed.out;
    const size_t prompt = expected.find(Prompt(""));
    ASSERT_NE(prompt, std::string::npos) << typed.out;
    expected.replace(prompt, Prompt("").size(), Prompt(spelling));
    EXPECT_EQ(given.out, expected) << spelling;
    // The message joins the folder exactly as spelled, so with a trailing slash it reads
    // ".../game//CG/BAD.MOE".
    EXPECT_NE(given.out.find("Cannot decode " + spelling + "/CG/BAD.MOE"), std::string::npos) << given.out;
  }
}

struct OutcomeCase {
  const char* what;
  // Paths are relative to the row's folder: "game/..." belongs to the game, and "converter/..."
  // lies beside the converter, e.g. its DATA folder.
  std::vector<std::pair<const char*, std::vector<uint8_t>>> files;  // below the row's folder
  std::vector<std::string> arguments;
  // Also passed through Expand, so "GAME\n" types the row's game folder.
  const char* typed;  // standard input
  int status;
  // Left empty for status-2 cases, whose output is checked to be empty instead.
  std::string_view outcome_line;
  // tmp.dat beside the converter afterwards: the scenarios translated before
  // the script that could not be.
  bool keeps_temp_data = false;
};

TEST_F(CommandLineEndToEndTest, ExitStatusSaysWhetherTheArchiveHoldsEverything) {
  const std::vector<uint8_t> good_script = Hex("01 00 00");
  // Statuses seen here: 0 for a complete archive, 1 for cancelled or failed, 2 for a refused
  // command line, and 3 for an archive that was written but lacks the data file, the scenario or a
  // picture.
  const std::vector<OutcomeCase> cases = {
      {"everything in", {{"game/MES/MAIN.SIO", good_script}, {"converter/DATA/A.DAT", Hex("01")}}, {"GAME"}, "", 0,
       kFinishedLine},
      {"everything in, typed, quiet, two workers",
       {{"game/MES/MAIN.SIO", good_script}, {"converter/DATA/A.DAT", Hex("01")}},
       {"-q", "-j", "2"},
       "GAME\n",
       0,
       kFinishedLine},
      {"no data file", {{"game/MES/MAIN.SIO", good_script}}, {"GAME"}, "", 3, kFinishedLine},
      {"cancelled at the prompt", {{"game/MES/MAIN.SIO", good_script}}, {}, "\n", 1, kCancelledLine},
      {"an empty folder given", {{"game/MES/MAIN.SIO", good_script}}, {""}, "", 1, kCancelledLine},
      {"not the game's folder", {{"game/MES/MAIN.SIO", good_script}}, {"ROW"}, "", 1, kCancelledLine},
      {"a script with an unknown command", {{"game/MES/MAIN.SIO", Hex("01 00 00 EE")}}, {"GAME"}, "", 1,
       kConversionFailedLine, true},
      {"the archive's place is a folder",
       {{"game/MES/MAIN.SIO", good_script}, {"converter/ZOD298.AVD/kept", Hex("01")}}, {"GAME"}, "", 1,
       kArchiveFailedLine},
      {"-o into a folder that does not exist", {{"game/MES/MAIN.SIO", good_script}},
       {"-o", "ROW/nowhere/out.avd", "GAME"}, "", 2, ""},
      {"--data naming no folder", {{"game/MES/MAIN.SIO", good_script}}, {"--data", "ROW/nowhere", "GAME"}, "", 2,
       ""},
      {"a picture left out", {{"game/MES/MAIN.SIO", good_script}, {"game/CG/BAD.MOE", Hex("4D 4D 44 1A 00")}},
       {"GAME"}, "", 3, kFinishedLine},
  };
  for (const OutcomeCase& c : cases) {
    // Each case gets its own folder, so archives and temporary files from one case cannot affect
    // the next.
    const TempDir row;
    for (const auto& [file, bytes] : c.files) row.Write(file, bytes);
    // Created here because some cases put no file under converter/.
    fs::create_directories(row.Path() / "converter");
    // Expand takes a list, so the typed text is wrapped in a one-word list and its single result
    // is taken.
    const test::InputFile input(row.Path() / "input", Expand({c.typed}, row.Path())[0]);
    const auto run = test::RunConverterWith(row.Path() / "converter", Expand(c.arguments, row.Path()), input.Fd());

    EXPECT_EQ(run.exit_status, c.status) << c.what << "\n" << run.out << run.err;
    // Status 2 is a refusal before the banner, so nothing at all reaches standard output.
    if (c.status == 2) {
      EXPECT_EQ(run.out, "") << c.what;  // refused before the banner
    } else {
      EXPECT_TRUE(EndsWith(run.out, WithKeyPrompt(c.outcome_line))) << c.what << "\n" << run.out;
    }
    // The archive exists only for statuses 0 and 3; in the case where its place is a folder,
    // is_regular_file is false even though the path exists.
    EXPECT_EQ(fs::is_regular_file(row.Path() / "converter/ZOD298.AVD"), c.status == 0 || c.status == 3) << c.what;
    // No outcome may leave the partial archive behind.
    EXPECT_FALSE(fs::exists(row.Path() / "converter/ZOD298.AVD.part")) << c.what;
    EXPECT_EQ(fs::exists(row.Path() / "converter/tmp.dat"), c.keeps_temp_data) << c.what;
  }
}

TEST_F(CommandLineEndToEndTest, BadCommandLineSaysSoOnOneLineAndWritesNothing) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  // Installed before the snapshot, so the installed files are part of `before`.
  test::InstallConverter(converter_);
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "GAME"}, {"-x", "GAME"},     {"-j", "0", "GAME"}, {"-j", "257", "GAME"}, {"-j", "many", "GAME"},
      {"--jobs=", "GAME"}, {"GAME", "GAME"},   {"GAME", "-o"},      {"-o", "", "GAME"},    {"GAME", "--data"},
  };
  const std::set<std::string> before = Tree(dir_.Path());
  for (const auto& words : cases) {
    const std::vector<std::string> arguments = Expand(words, dir_.Path());
    const std::string shown = testing::PrintToString(arguments);
    // The input holds the game folder, so a run that ignored the bad line and went on to prompt
    // would convert and change the tree.
    const test::InputFile input(dir_.Path() / "input", game_.string() + "\n");
    const auto run = test::RunConverterWith(converter_, arguments, input.Fd());
    // Removed each round because the snapshot was taken before any input file existed.
    fs::remove(dir_.Path() / "input");

    EXPECT_EQ(run.exit_status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(run.err.rfind("trh2avd: ", 0), 0u) << shown << run.err;
    // The only newline is the last character, so the complaint is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << run.err;
    EXPECT_EQ(Tree(dir_.Path()), before) << shown;
  }
}

TEST_F(CommandLineEndToEndTest, ParentOfTheGameFolderIsRefusedAndTheEarlierArchiveKept) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/ZOD298.AVD", "an earlier archive");
  const std::string parent = dir_.Path().string();
  struct Mode {
    const char* what;
    std::vector<std::string> arguments;
    std::string typed;
  };
  for (const Mode& mode : {Mode{"given", {parent}, ""}, Mode{"typed", {}, parent + "\n"}}) {
    const test::InputFile input(dir_.Path() / "input", mode.typed);
    const auto run = test::RunConverterWith(converter_, mode.arguments, input.Fd());
    EXPECT_EQ(run.exit_status, 1) << mode.what;
    EXPECT_TRUE(EndsWith(run.out, WithKeyPrompt(kCancelledLine))) << mode.what << run.out;
    EXPECT_NE(run.err.find(parent + ": not the game's folder"), std::string::npos) << mode.what << run.err;
    // Refusing the folder leaves the earlier archive byte for byte as it was.
    EXPECT_EQ(test::ReadFileBytes(converter_ / "ZOD298.AVD"), test::Bytes("an earlier archive")) << mode.what;
    EXPECT_FALSE(ConverterHas("tmp.dat")) << mode.what;
    EXPECT_FALSE(ConverterHas("ZOD298.AVD.part")) << mode.what;
  }
}

TEST_F(CommandLineEndToEndTest, TrailingBlanksAreTakenAndMissingFoldersAreToldApart) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/A.DAT", "data");
  dir_.Write("a_file", "not a folder");
  struct FolderCase {
    std::string folder;
    bool typed;
    int status;
    std::string message;  // on standard error
  };
  const std::string game = game_.string();
  const std::string missing = (dir_.Path() / "nowhere").string();
  const std::string file = (dir_.Path() / "a_file").string();
  // A folder followed by blanks or a tab is accepted, whether given or typed, but a missing folder
  // is named in the message with its blanks as given.
  const std::vector<FolderCase> cases = {
      {game + "  ", false, 0, ""},
      {game + "\t", false, 0, ""},
      {game + "/ \t ", true, 0, ""},
      {missing, false, 1, missing + ": no such folder\n"},
      {missing, true, 1, missing + ": no such folder\n"},
      {missing + "  ", false, 1, missing + "  : no such folder\n"},
      {file, false, 1, file + ": not a folder\n"},
      {file, true, 1, file + ": not a folder\n"},
  };
  for (const FolderCase& c : cases) {
    const std::string what = "[" + c.folder + "]" + (c.typed ? " typed" : " given");
    // Removed each round so the check on the archive sees only this run's result.
    fs::remove(converter_ / "ZOD298.AVD");
    const test::InputFile input(dir_.Path() / "input", c.typed ? c.folder + "\n" : "");
    const auto run = test::RunConverterWith(converter_, c.typed ? std::vector<std::string>{} : std::vector{c.folder},
                                            input.Fd());
    EXPECT_EQ(run.exit_status, c.status) << what << run.err;
    EXPECT_EQ(ConverterHas("ZOD298.AVD"), c.status == 0) << what;
    if (c.message.empty()) {
      // A successful run prints no line starting with "trh2avd: " on standard error.
      EXPECT_EQ(run.err.find("trh2avd: "), std::string::npos) << what << run.err;
    } else {
      EXPECT_EQ(run.err, "trh2avd: " + c.message) << what;
    }
  }
}

TEST_F(CommandLineEndToEndTest, OutputAndDataOptionsChooseWhereTheArchiveAndItsDataAre) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/BESIDE.DAT", "the default data folder");
  dir_.Write("chosen data/CHOSEN.DAT", "the chosen data folder");
  fs::create_directories(dir_.Path() / "out");
  const fs::path archive = dir_.Path() / "out" / "game.avd";

  const test::InputFile input(dir_.Path() / "input", "");
  const auto run = test::RunConverterWith(
      converter_, {"-o", archive.string(), "--data", (dir_.Path() / "chosen data").string(), game_.string()},
      input.Fd());
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  // The archive is read back by a reader of the test's own, not by the converter's code.
  const ArchiveContents written = test::ReadArchiveIndependently(test::ReadFileBytes(archive));
  // Only the chosen folder's file and the scenario, stored as SEEN001.TXT, are present: with
  // --data, the DATA folder beside the converter is not used.
  EXPECT_EQ(written.names, (std::vector<std::string>{"CHOSEN.DAT", "SEEN001.TXT"}));
  EXPECT_EQ(written.data[0], test::Bytes("the chosen data folder"));
  // The temporary file lived beside the archive and is gone; nothing was written beside the converter.
  EXPECT_EQ(Tree(dir_.Path() / "out"), (std::set<std::string>{archive.string()}));
  EXPECT_FALSE(ConverterHas("ZOD298.AVD"));
  EXPECT_FALSE(ConverterHas("tmp.dat"));
  // The summary on standard error names the archive at the path given with -o.
  EXPECT_NE(run.err.find("  archive  " + archive.string() + ", "), std::string::npos) << run.err;
}

TEST_F(CommandLineEndToEndTest, DataOrOutputNamingNoFolderIsRefusedBeforeAnythingIsCreated) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("a_file", "not a folder");
  const std::string missing = (dir_.Path() / "no data").string();
  const std::string file = (dir_.Path() / "a_file").string();
  const std::string nowhere = (dir_.Path() / "nowhere").string();
  // For -o, the message adds the folder that would hold the archive, ending in "/"; for --data, it
  // repeats the path exactly as given, trailing slash included.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--data", missing}, "trh2avd: --data " + missing + ": no such folder\n"},
      {{"--data", missing + "/"}, "trh2avd: --data " + missing + "/: no such folder\n"},
      {{"--data", file}, "trh2avd: --data " + file + ": not a folder\n"},
      {{"-o", nowhere + "/out.avd"}, "trh2avd: -o " + nowhere + "/out.avd: no such folder: " + nowhere + "/\n"},
      {{"-o", nowhere + "/"}, "trh2avd: -o " + nowhere + "/: no such folder: " + nowhere + "/\n"},
      {{"-o", file + "/out.avd"}, "trh2avd: -o " + file + "/out.avd: not a folder: " + file + "/\n"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> arguments = options;
    arguments.push_back(game_.string());
    const test::InputFile input(dir_.Path() / "input", "");
    const auto run = test::RunConverterWith(converter_, arguments, input.Fd());
    EXPECT_EQ(run.exit_status, 2) << message;
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "") << message;
    // The converter folder still holds only the converter itself: no tmp.dat, partial archive or
    // archive.
    EXPECT_EQ(Tree(converter_), (std::set<std::string>{(converter_ / "trh2avd").string()})) << message;
  }
}

TEST_F(CommandLineEndToEndTest, OutputNamingAFolderPutsTheArchiveInIt) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/A.DAT", "data");
  fs::create_directories(dir_.Path() / "out");
  // An existing folder given to -o, with or without a trailing slash, receives an archive under
  // the default name ZOD298.AVD.
  for (const std::string& spelling : {(dir_.Path() / "out").string(), (dir_.Path() / "out").string() + "/"}) {
    // Removed each round so the tree check sees only this spelling's archive.
    fs::remove(dir_.Path() / "out" / "ZOD298.AVD");
    const test::InputFile input(dir_.Path() / "input", "");
    const auto run = test::RunConverterWith(converter_, {"-o", spelling, game_.string()}, input.Fd());
    EXPECT_EQ(run.exit_status, 0) << spelling << run.err;
    EXPECT_EQ(Tree(dir_.Path() / "out"), (std::set<std::string>{(dir_.Path() / "out" / "ZOD298.AVD").string()}));
    EXPECT_NE(run.err.find("  archive  " + (dir_.Path() / "out" / "ZOD298.AVD").string() + ", "), std::string::npos)
        << run.err;
  }
}

TEST_F(CommandLineEndToEndTest, HelpVersionAndBannerFitEightyColumns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", "Usage: trh2avd [OPTIONS] [GAME_FOLDER]\n"},
      {"-h", "\nExit status:\n"},
      {"--version", "trh2avd 0.68\n"},
      {"-V", "trh2avd 0.68\n"},
  };
  for (const auto& [option, expected] : cases) {
    const test::InputFile input(dir_.Path() / "input", "");
    const auto run = test::RunConverterWith(converter_, {option}, input.Fd());
    EXPECT_EQ(run.exit_status, 0) << option;
    EXPECT_NE(run.out.find(expected), std::string::npos) << option << "\n" << run.out;
    EXPECT_EQ(run.err, "") << option;
    std::istringstream lines(run.out);
    // Every line of help and version output must fit in 80 columns.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << option << ": " << line;
  }

  MakeEmptyGame();
  const auto run = Convert();
  const size_t version = run.out.find("Version 0.68  trh2avd: ");
  ASSERT_NE(version, std::string::npos) << run.out;
  // The banner line is measured from its version marker to the next newline; if no newline
  // followed, npos minus the offset would be huge and the check would fail.
  EXPECT_LE(run.out.find('\n', version) - version, 80u) << run.out;
}

TEST_F(CommandLineEndToEndTest, FolderDraggedOntoTheTerminalIsTaken) {
  dir_.Write("my game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("converter/DATA/A.DAT", "data");
  const std::string game = (dir_.Path() / "my game").string();
  // The answers are the folder in single quotes with a trailing blank, the folder after a leading
  // blank, and the folder with its blank escaped by a backslash; each must name "my game".
  for (const std::string& answer : {"'" + game + "' ", " " + game, (dir_.Path() / "my\\ game").string()}) {
    fs::remove(converter_ / "ZOD298.AVD");
    const auto run = test::RunConverter(converter_, answer + "\n");
    EXPECT_EQ(run.exit_status, 0) << answer << "\n" << run.err;
    EXPECT_TRUE(ConverterHas("ZOD298.AVD")) << answer;
  }
}

}  // namespace
}  // namespace trh2avd
