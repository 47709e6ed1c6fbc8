// Runs cut short from outside: a second conversion while a first holds the
// temporary file, a signal in the middle, a disk that fills up. None of them
// may leave a temporary file behind or touch an earlier archive.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp932_text.h"
#include "support/converter_process.h"
#include "support/converter_run.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Hex;
using test::ReadFileBytes;

constexpr const char* kEarlierArchive = "an earlier archive";

class InterruptionTest : public test::ConverterFolders {
 protected:
  void SetUp() override {
    ConverterFolders::SetUp();
    dir_.Write("converter/ZOD298.AVD", kEarlierArchive);
  }
  void ExpectNothingLeftBehind(const std::string& what) const {
    EXPECT_EQ(ReadFileBytes(converter_ / "ZOD298.AVD"), Bytes(kEarlierArchive)) << what;
    EXPECT_FALSE(ConverterHas("tmp.dat")) << what;
    EXPECT_FALSE(ConverterHas("ZOD298.AVD.part")) << what;
  }
};

TEST_F(InterruptionTest, SecondRunIsRefusedWhileTheFirstHoldsTheTemporaryFile) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  dir_.Write("out/x.avd", kEarlierArchive);
  struct LockCase {
    const char* what;
    std::vector<std::string> options;
    fs::path archive;
  };
  const std::vector<LockCase> cases = {
      {"beside the converter", {}, converter_ / "ZOD298.AVD"},
      {"beside the archive chosen with -o", {"-o", (dir_.Path() / "out/x.avd").string()}, dir_.Path() / "out/x.avd"},
  };
  for (const LockCase& c : cases) {
    const fs::path temp_data = c.archive.parent_path() / "tmp.dat";
    const std::string held = "entries of the conversion that holds the lock";
    dir_.Write(fs::relative(temp_data, dir_.Path()).string(), held);
    const int lock = open(temp_data.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0) << c.what;
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << c.what;

    std::vector<std::string> arguments = c.options;
    arguments.push_back(game_.string());
    const test::InputFile input(dir_.Path() / "input", "");
    const auto refused = test::RunConverterWith(converter_, arguments, input.Fd());
    EXPECT_EQ(refused.exit_status, 1) << c.what;
    EXPECT_NE(refused.err.find("trh2avd: " + temp_data.string() + " is in use by another conversion"),
              std::string::npos)
        << c.what << "\n" << refused.err;
    EXPECT_EQ(refused.out.find(kConvertingLine), std::string::npos) << c.what;
    EXPECT_TRUE(refused.out.ends_with(std::string(kArchiveFailedLine) + std::string(kPressAnyKeyLine))) << c.what;
    EXPECT_EQ(ReadFileBytes(temp_data), Bytes(held)) << c.what;
    EXPECT_EQ(ReadFileBytes(c.archive), Bytes(kEarlierArchive)) << c.what;

    // Once the first run lets go, the same command converts.
    close(lock);
    const auto after = test::RunConverterWith(converter_, arguments, input.Fd());
    EXPECT_EQ(after.exit_status, 3) << c.what << after.out;  // no data folder: converted, not complete
    EXPECT_FALSE(fs::exists(temp_data)) << c.what;
  }
}

TEST_F(InterruptionTest, SignalInTheMiddleRemovesTheTemporaryFiles) {
  // Many pictures that hardly compress, so the run lasts well past the
  // moment its first entry is in tmp.dat; links spare the disk.
  const fs::path picture = dir_.Write("noise.moe", test::NoisyMoe(640, 480, 7));
  fs::create_directories(game_ / "CG");
  for (int i = 0; i < 1000; ++i) fs::create_hard_link(picture, game_ / "CG" / (std::to_string(i) + ".MOE"));

  struct SignalCase {
    int signal_number;
    int status;
  };
  for (const SignalCase& c : {SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}, SignalCase{SIGHUP, 129}}) {
    const std::string what = strsignal(c.signal_number);
    test::Pipe out, err;
    const test::InputFile input(dir_.Path() / "input", "");
    const pid_t pid = test::StartConverter(converter_, {game_.string()}, {input.Fd(), out.WriteEnd(), err.WriteEnd()});
    out.CloseWriteEnd();
    err.CloseWriteEnd();
    // An entry in tmp.dat: the conversion is under way and the file is the run's.
    const bool converting = test::WaitUntil([&] {
      std::error_code ignored;
      return fs::file_size(converter_ / "tmp.dat", ignored) > 0 && !ignored;
    });
    EXPECT_TRUE(converting) << what;
    kill(pid, c.signal_number);
    const int status = test::WaitForConverter(pid);
    const std::string printed = test::ReadToEnd(out.ReadEnd());

    EXPECT_EQ(status, c.status) << what;
    EXPECT_EQ(test::ReadToEnd(err.ReadEnd()), "trh2avd: interrupted; the temporary files are removed\n") << what;
    EXPECT_TRUE(printed.ends_with(kConvertingLine)) << what << "\n" << printed;
    ExpectNothingLeftBehind(what);
  }
}

TEST_F(InterruptionTest, FullDiskStopsTheRunAtOnce) {
  dir_.Write("game/MES/MAIN.SIO", Hex("01 00 00"));
  // Ten pictures of some 32 KB each in the archive, then one that cannot be
  // decoded: its message would show the stage went on after the failure.
  for (int i = 0; i < 10; ++i) {
    dir_.Write("game/CG/A" + std::to_string(i) + ".MOE", test::NoisyMoe(256, 256, static_cast<uint32_t>(i)));
  }
  dir_.Write("game/CG/ZZZ.MOE", Hex("4D 4D 44 1A 00"));
  dir_.Write("converter/DATA/A.DAT", "data");

  // A file size limit of 64 blocks (32 or 64 KiB, by the shell's block).
  const auto run = test::RunConverter(converter_, game_.string() + "\n", "C", "", "ulimit -f 64");
  EXPECT_EQ(run.exit_status, 1);
  const std::string failure = "********** Cannot write " + (converter_ / "tmp.dat").string() + " : File too large\n";
  EXPECT_TRUE(run.out.ends_with(std::string(kConvertingLine) + failure + std::string(kArchiveFailedLine) +
                                std::string(kPressAnyKeyLine)))
      << run.out;
  EXPECT_EQ(run.out.find("ZZZ.MOE"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("  entries  1 scenario, 0 character pictures, "), std::string::npos) << run.err;
  ExpectNothingLeftBehind("full disk");
}

}  // namespace
}  // namespace trh2avd
