// Files and folders the converter finds but cannot read: each is named with
// its reason, counted as left out, and the archive says so by its status.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/cp932_text.h"
#include "support/converter_run.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

namespace fs = std::filesystem;
using test::Hex;

class UnreadableInputTest : public test::ConverterFolders {
 protected:
  void SetUp() override {
    ConverterFolders::SetUp();
    const std::vector<test::Colour> white(16, {255, 255, 255});
    dir_.Write("game/MES/A.SIO", Hex("33"));
    dir_.Write("game/MES/B.SIO", Hex("33"));
    dir_.Write("game/MES/C.SIO", Hex("33"));
    dir_.Write("game/CHAR/ABCDE0.MOE", test::RunLengthMoe(4, 4, white));
    dir_.Write("game/CHAR/FGHIJ0.MOE", test::RunLengthMoe(4, 4, white));
    dir_.Write("game/SHADOW/ABCDE0S.SHW", test::ShadowFile(4, 4, std::vector<uint8_t>(16, 15)));
    dir_.Write("game/SHADOW/FGHIJ0S.SHW", test::ShadowFile(4, 4, std::vector<uint8_t>(16, 15)));
    dir_.Write("game/CG/BG1.MOE", test::RunLengthMoe(4, 4, white));
    dir_.Write("game/CG/BG2.MOE", test::RunLengthMoe(4, 4, white));
    dir_.Write("converter/DATA/ONE.DAT", "one");
    dir_.Write("converter/DATA/TWO.DAT", "two");
  }

  // Runs the converter as a user without root's power over permissions:
  // root runs it as "nobody", with the folders opened up to that user.
  test::ConverterResult ConvertWithoutPrivileges() {
    std::string runner;
    if (geteuid() == 0) {
      if (access("/usr/bin/setpriv", X_OK) != 0) return {};
      runner = "setpriv --reuid=65534 --regid=65534 --clear-groups";
      fs::permissions(dir_.Path(), fs::perms::all, fs::perm_options::add);
      EXPECT_EQ(chown(converter_.c_str(), 65534, 65534), 0);
    }
    return test::RunConverter(converter_, game_.string() + "\n", "C", "", "", runner);
  }

  static void TakeAway(const fs::path& path) { fs::permissions(path, fs::perms::none); }
};

TEST_F(UnreadableInputTest, EveryUnreadableFileIsNamedAndLeftOut) {
  TakeAway(game_ / "MES/B.SIO");
  TakeAway(game_ / "CHAR/ABCDE0.MOE");
  TakeAway(game_ / "SHADOW/FGHIJ0S.SHW");
  TakeAway(game_ / "CG/BG2.MOE");
  TakeAway(converter_ / "DATA/TWO.DAT");
  const auto run = ConvertWithoutPrivileges();
  if (run.exit_status < 0) GTEST_SKIP() << "cannot run without privileges here";

  EXPECT_EQ(run.exit_status, 3) << run.out << run.err;
  const std::string game = game_.string() + "/";
  // The console text keeps the messages it always had...
  EXPECT_NE(run.out.find("********** Cannot read " + game + "CHAR/ABCDE0.MOE\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("************** Cannot open " + game + "SHADOW/FGHIJ0S.SHW.SHW"), std::string::npos);
  EXPECT_NE(run.out.find("********** Cannot read " + game + "CG/BG2.MOE\n"), std::string::npos);
  // ...and what used to pass in silence is told on standard error.
  EXPECT_NE(run.err.find("cannot open " + game + "MES/B.SIO : Permission denied"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cannot open " + converter_.string() + "/DATA/TWO.DAT : Permission denied"),
            std::string::npos);
  EXPECT_NE(run.err.find("5 files left out"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("CHAR/FGHIJ0.MOE: no shadow mask: cannot open " + game + "SHADOW/FGHIJ0S.SHW : Permission denied"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("CG/BG2.MOE: Cannot read " + game + "CG/BG2.MOE : Permission denied"), std::string::npos)
      << run.err;

  const ArchiveContents archive = ReadWrittenArchive();
  // The unreadable script keeps its number: the next one is still scenario 3.
  EXPECT_EQ(archive.names, (std::vector<std::string>{"BG1.PDT", "ONE.DAT", "SEEN001.TXT", "SEEN003.TXT"}));
}

TEST_F(UnreadableInputTest, AFolderThatCannotBeListedLosesItsFilesAloud) {
  TakeAway(game_ / "CG");
  fs::permissions(game_ / "CG", fs::perms::owner_exec | fs::perms::others_exec);  // no listing
  const auto run = ConvertWithoutPrivileges();
  if (run.exit_status < 0) GTEST_SKIP() << "cannot run without privileges here";
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_NE(run.err.find("cannot list " + game_.string() + "/CG/ : Permission denied"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWrittenArchive().names.size(), 7u);  // 3 scenarios, 2 characters, 2 data files: no CG
}

TEST_F(UnreadableInputTest, AScriptFolderThatCannotBeListedFailsTheRun) {
  dir_.Write("converter/ZOD298.AVD", "earlier archive");
  TakeAway(game_ / "MES");
  const auto run = ConvertWithoutPrivileges();
  if (run.exit_status < 0) GTEST_SKIP() << "cannot run without privileges here";
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_NE(run.out.find(std::string(kConversionFailedLine)), std::string::npos);
  EXPECT_NE(run.err.find("cannot list " + game_.string() + "/MES/"), std::string::npos) << run.err;
  EXPECT_EQ(test::ReadFileBytes(converter_ / "ZOD298.AVD"), test::Bytes("earlier archive"));
}

TEST_F(UnreadableInputTest, ALinkToNothingIsNamedNotSkipped) {
  fs::create_symlink(game_ / "CG/GONE.MOE", game_ / "CG/LINK.MOE");
  const auto run = Convert();
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_NE(run.out.find("********** Cannot read " + game_.string() + "/CG/LINK.MOE\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("CG/LINK.MOE: Cannot read " + game_.string() + "/CG/LINK.MOE : No such file or directory"),
            std::string::npos)
      << run.err;
}

TEST_F(UnreadableInputTest, ADataFileLargerThanAnEntryIsRefusedUnread) {
  // Sparse: five gigabytes on paper, nothing on the disk; reading it whole
  // would take minutes and more memory than the machine has.
  const fs::path huge = converter_ / "DATA/HUGE.BIN";
  { std::ofstream(huge.string()); }
  fs::resize_file(huge, uint64_t{5} << 30);
  const auto run = Convert();
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_NE(run.err.find(huge.string() + " is too large for the archive (5368709120 bytes)"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadWrittenArchive().names.size(), 9u);  // everything else is there
}

// Under a memory limit a data file too large to hold, or to compress, costs
// that file alone. (Not under the address sanitizer, which needs far more
// address space than any such limit leaves.)
TEST_F(UnreadableInputTest, MemoryRunningOutCostsOneFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#endif
  const fs::path big = converter_ / "DATA/BIG.BIN";
  { std::ofstream(big.string()); }
  fs::resize_file(big, uint64_t{300} << 20);
  struct Case {
    const char* limit_kib;
    std::string reason;
  };
  for (const Case& c : {Case{"250000", "Cannot read " + big.string() + " : Cannot allocate memory"},
                        Case{"500000", "not enough memory to convert " + big.string() + "; left out"}}) {
    for (const char* jobs : {"-j 1", "-j 2"}) {
      SCOPED_TRACE(std::string(c.limit_kib) + " " + jobs);
      const auto run = test::RunConverter(converter_, "", "C", std::string(jobs) + " " + test::Quoted(game_.string()),
                                          std::string("ulimit -v ") + c.limit_kib);
      EXPECT_EQ(run.exit_status, 3) << run.err;
      EXPECT_NE(run.err.find("DATA/BIG.BIN: " + std::string(c.reason)), std::string::npos) << run.err;
      EXPECT_EQ(ReadWrittenArchive().names.size(), 9u);  // all but the big one
    }
  }
}

TEST_F(UnreadableInputTest, ConverterFolderThatCannotBeWrittenPointsToTheOutputOption) {
  test::InstallConverter(converter_);
  fs::permissions(converter_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto refused = ConvertWithoutPrivileges();
  if (refused.exit_status < 0) GTEST_SKIP() << "cannot run without privileges here";
  EXPECT_EQ(refused.exit_status, 1) << refused.err;
  EXPECT_NE(refused.err.find("trh2avd: the archive cannot be written beside the converter, in " +
                             converter_.string() + "/; choose the archive's place with -o FILE\n"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(refused.out.ends_with(std::string(kArchiveFailedLine) + std::string(kPressAnyKeyLine))) << refused.out;
}

}  // namespace
}  // namespace trh2avd
