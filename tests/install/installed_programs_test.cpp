// What `cmake --install` puts in place: both programs, their man pages and
// their bash completion; and an installed converter, which has no DATA
// folder beside it, finding the player's data by --data.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/converter_run.h"
#include "support/scenario_fixture.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command; its standard output and error end up in `out`.
int Shell(const std::string& command, const fs::path& folder, std::string& out) {
  // Each call overwrites the same capture file in folder.
  const fs::path captured = folder / "captured";
  const int status = std::system((command + " > " + test::Quoted(captured.string()) + " 2>&1").c_str());
  out = Text(captured);
  // std::system returns a wait status: this gives the exit code when the shell ended normally and
  // -1 when a signal ended it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstalledProgramsTest : public ::testing::Test {
 protected:
  // Installs the built tree into a prefix inside the temporary folder before each test; the ASSERT
  // ends the test there if the install fails.
  void SetUp() override {
    std::string out;
    ASSERT_EQ(Shell(test::Quoted(CMAKE_COMMAND_PATH) + " --install " + test::Quoted(TRH2AVD_BUILD_DIR) +
                        " --prefix " + test::Quoted(prefix_.string()),
                    dir_.Path(), out),
              0)
        << out;
  }
  test::TempDir dir_;
  // Members are initialised in declaration order, so dir_ must come before prefix_, which is built
  // from its path.
  fs::path prefix_ = dir_.Path() / "prefix";
};

TEST_F(InstalledProgramsTest, ProgramsManPagesAndCompletionAreInstalled) {
  for (const char* program : {"trh2avd", "avdtool"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / program)) << program;
    const std::string page = Text(prefix_ / "share/man/man1" / (std::string(program) + ".1"));
    EXPECT_NE(page.find(".SH SYNOPSIS"), std::string::npos) << program << page;
    EXPECT_NE(page.find(std::string(program) + " 0.68"), std::string::npos) << program;
  }
  // Man pages write each hyphen of an option as \-.
  EXPECT_NE(Text(prefix_ / "share/man/man1/trh2avd.1").find("\\-\\-data"), std::string::npos);

  struct Completion {
    const char* program;
    const char* words;  // as typed, the last one being completed
    const char* offered;
  };
  for (const Completion& c : {Completion{"trh2avd", "trh2avd --da", "--data"},
                              Completion{"trh2avd", "trh2avd -q --ver", "--version"},
                              Completion{"avdtool", "avdtool ver", "verify"},
                              Completion{"avdtool", "avdtool sheet --per", "--per-page"},
                              Completion{"avdtool", "avdtool extract --q", "--quiet"}}) {
    const fs::path script = prefix_ / "share/bash-completion/completions" / c.program;
    // Does what bash does on Tab: it sets COMP_WORDS to the typed words and COMP_CWORD to the last
    // word's index, calls the program's completion function, and prints the words that function
    // put in COMPREPLY.
    const std::string command = "source " + test::Quoted(script.string()) + "; COMP_WORDS=(" + c.words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _" + c.program +
                                "; echo \"${COMPREPLY[*]}\"";
    std::string out;
    EXPECT_EQ(Shell("bash -c " + test::Quoted(command), dir_.Path(), out), 0) << out;
    // Exactly one word must be offered, so a completion that also offered other words would fail.
    EXPECT_EQ(out, std::string(c.offered) + "\n") << c.words;
  }
}

TEST_F(InstalledProgramsTest, InstalledConverterFindsItsDataByTheDataOption) {
  dir_.Write("game/MES/MAIN.SIO", test::Hex("01 00 00"));
  dir_.Write("data/A.DAT", "player data");
  const std::string converter = test::Quoted((prefix_ / "bin/trh2avd").string());
  const std::string game = test::Quoted((dir_.Path() / "game").string());
  const std::string archive = test::Quoted((dir_.Path() / "out.avd").string());
  std::string out;
  // Input comes from /dev/null, so no prompt can wait for an answer. Without --data, the converter
  // looks for DATA beside the installed program and ends with status 3.
  EXPECT_EQ(Shell(converter + " -o " + archive + " " + game + " < /dev/null", dir_.Path(), out), 3) << out;
  EXPECT_NE(out.find("no data folder at " + (prefix_ / "bin/DATA").string() +
                     "/; give the player's data folder with --data DIR"),
            std::string::npos)
      << out;
  // The same run, with --data pointing at the data folder, succeeds.
  EXPECT_EQ(Shell(converter + " --data " + test::Quoted((dir_.Path() / "data").string()) + " -o " + archive + " " +
                      game + " < /dev/null",
                  dir_.Path(), out),
            0)
      << out;
}

}  // namespace
}  // namespace trh2avd
