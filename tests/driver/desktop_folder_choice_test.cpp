// The converter started from a Linux desktop, with nothing on standard
// input: the folder is asked in the desktop's chooser (a stand-in script
// here). Windows' dialog has its own test, scripts/test-windows-dialog.sh.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp932_text.h"
#include "support/converter_process.h"
#include "support/converter_run.h"

namespace trh2avd {
namespace {

class DesktopFolderChoiceTest : public test::ConverterFolders {
 protected:
  void SetUp() override {
    ConverterFolders::SetUp();
    dir_.Write("converter/DATA/A.DAT", "data");
    MakeEmptyGame();
    std::filesystem::create_directories(bin_);
  }
  // A stand-in zenity that leaves a mark when it is run, then runs `body`.
  void InstallZenity(const std::string& body) const {
    const std::filesystem::path script = bin_ / "zenity";
    std::ofstream(script) << "#!/bin/sh\ntouch '" << asked_.string() << "'\n" << body << "\n";
    chmod(script.c_str(), 0755);
  }
  // Runs the converter without a folder argument, standard input from
  // `input` (a path), in a desktop session or not.
  test::ConverterResult RunFromDesktop(const char* input, bool desktop = true) {
    const int in = open(input, O_RDONLY | O_CLOEXEC);
    std::vector<std::string> environment = {"PATH=" + bin_.string() + ":/usr/bin:/bin"};
    if (desktop) environment.push_back("DISPLAY=:99");
    test::ConverterResult result = test::RunConverterWith(converter_, {"-q"}, in, environment);
    close(in);
    return result;
  }
  std::string Cancelled() const {
    return test::ConverterPreamble() + std::string(kCancelledLine) + std::string(kPressAnyKeyLine);
  }
  std::string PromptWith(const std::string& answer) const {
    const std::string preamble = test::ConverterPreamble();
    return preamble.substr(0, preamble.size() - 1) + answer + "\n";
  }

  std::filesystem::path bin_ = dir_.Path() / "bin";
  std::filesystem::path asked_ = dir_.Path() / "asked";
};

TEST_F(DesktopFolderChoiceTest, TheChosenFolderIsConvertedAndShownAsIfGiven) {
  // Blanks, quotes and a dollar reach the converter as they are: no shell between.
  const std::filesystem::path game = dir_.Path() / "it's $HOME \"trh2\"";
  std::filesystem::create_directories(game / "MES");
  std::ofstream(dir_.Path() / "choice") << game.string() << "\n";
  InstallZenity("cat '" + (dir_.Path() / "choice").string() + "'");

  const auto run = RunFromDesktop("/dev/null");
  EXPECT_EQ(run.exit_status, 3) << run.err;  // converted; the empty game has no scenario
  EXPECT_EQ(run.out.substr(0, PromptWith(game.string()).size()), PromptWith(game.string()));
  EXPECT_NE(run.out.find(std::string(kFinishedLine)), std::string::npos) << run.out;
  EXPECT_TRUE(ConverterHas("ZOD298.AVD"));
}

TEST_F(DesktopFolderChoiceTest, ACancelOrNoChooserEndsAsAnEmptyAnswerDoes) {
  struct Case {
    const char* what;
    const char* zenity;  // nullptr: none installed
  };
  for (const Case& c : std::initializer_list<Case>{{"cancelled", "exit 1"},
                                                   {"none installed", nullptr},
                                                   {"the chooser fails", "exit 255"}}) {
    std::filesystem::remove(bin_ / "zenity");
    if (c.zenity != nullptr) InstallZenity(c.zenity);
    const auto run = RunFromDesktop("/dev/null");
    EXPECT_EQ(run.exit_status, 1) << c.what;
    EXPECT_EQ(run.out, Cancelled()) << c.what;
    EXPECT_FALSE(ConverterHas("tmp.dat")) << c.what;
    EXPECT_FALSE(ConverterHas("ZOD298.AVD")) << c.what;
  }
}

TEST_F(DesktopFolderChoiceTest, AnAnswerOnStandardInputOrNoDesktopShowsNoWindow) {
  InstallZenity("echo /nowhere");
  const std::filesystem::path answer = dir_.Path() / "answer";
  std::ofstream(answer) << game_.string() << "\n";
  const auto piped = RunFromDesktop(answer.c_str());
  EXPECT_EQ(piped.exit_status, 3) << piped.err;
  EXPECT_EQ(piped.out.substr(0, test::ConverterPreamble().size()), test::ConverterPreamble());
  EXPECT_FALSE(std::filesystem::exists(asked_)) << "a file on standard input is the answer";

  const auto no_desktop = RunFromDesktop("/dev/null", false);
  EXPECT_EQ(no_desktop.out, Cancelled());
  EXPECT_FALSE(std::filesystem::exists(asked_)) << "no desktop session, no window";
}

}  // namespace
}  // namespace trh2avd
