// The converter run with compression workers (-j): the same console text
// and the same archive whatever their number.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "common/cp932_text.h"
#include "support/converter_run.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Colour;
using test::ReadFileBytes;
using test::RunConverter;

class ParallelConversionTest : public test::ConverterFolders {
 protected:
  test::ConverterResult ConvertWithJobs(unsigned jobs, const std::string& before = "") {
    return RunConverter(converter_, "", "C", "-q -j " + std::to_string(jobs) + " " + test::Quoted(game_.string()),
                        before);
  }

  // Data files enough to fill the workers' queue many times over, of sizes
  // from empty to noise larger than the compressor's window.
  void WriteDataFiles(size_t count, size_t size) const {
    std::mt19937 random(11);
    for (size_t i = 0; i < count; ++i) {
      std::string bytes(i % 5 == 0 ? 0 : size, '\0');
      for (char& c : bytes) c = static_cast<char>(random() % (i % 2 == 0 ? 256 : 4));
      dir_.Write("converter/DATA/file" + std::to_string(i), bytes);
    }
  }
};

TEST_F(ParallelConversionTest, AnyNumberOfJobsGivesTheSameTextAndTheSameArchive) {
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "game", game_,
                        std::filesystem::copy_options::recursive);
  // Problems that the stages report between their entries.
  dir_.Write("game/CG/BAD.MOE", test::Hex("4D 4D 44 1A 00"));
  dir_.Write("game/CHAR/NOSHW0.MOE", test::RunLengthMoe(2, 2, std::vector<Colour>(4, {1, 2, 3})));
  dir_.Write("game/CG/ZZ_SHORT.MOE", test::Hex("4D 4D"));
  WriteDataFiles(30, 20000);

  const auto one_job = ConvertWithJobs(1);
  ASSERT_EQ(one_job.exit_status, 3) << one_job.out;  // written, without the bad pictures
  EXPECT_NE(one_job.out.find("Cannot decode"), std::string::npos) << one_job.out;
  EXPECT_NE(one_job.out.find("Cannot open"), std::string::npos) << one_job.out;
  const std::vector<uint8_t> archive = ReadFileBytes(converter_ / "ZOD298.AVD");
  EXPECT_EQ(ReadWrittenArchive().names.size(), 6u + 30u);  // the sample's scripts and pictures, the data files

  for (unsigned jobs : {2u, 8u}) {
    SCOPED_TRACE(jobs);
    std::filesystem::remove(converter_ / "ZOD298.AVD");
    const auto run = ConvertWithJobs(jobs);
    EXPECT_EQ(run.exit_status, one_job.exit_status);
    EXPECT_EQ(run.out, one_job.out);
    EXPECT_EQ(ReadFileBytes(converter_ / "ZOD298.AVD"), archive);
    EXPECT_FALSE(ConverterHas("tmp.dat"));
  }
}

// Under a memory limit the system gives fewer threads than asked for (each
// takes its stack's address space): the run says so in one line on
// standard error and converts with those it has; the console text and the
// archive are those of one job. (Not under the address sanitizer, which
// needs far more address space than any such limit leaves.)
TEST_F(ParallelConversionTest, MoreJobsThanTheMemoryLimitAllowsStillConvert) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#endif
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "game", game_,
                        std::filesystem::copy_options::recursive);
  WriteDataFiles(30, 20000);
  const auto one_job = ConvertWithJobs(1);
  ASSERT_EQ(one_job.exit_status, 0) << one_job.err;
  const std::vector<uint8_t> archive = ReadFileBytes(converter_ / "ZOD298.AVD");

  // 256 stacks of 8 MiB (and 256 compressors' work memory) would take over
  // 2 GiB of address space: a thread or a compressor is refused first,
  // whichever the limit meets. Under the tighter limit not even the room
  // held for the run is left.
  for (const auto& [limit, told] :
       {std::pair{"400000", " of 256 compression workers could be started ("},
        std::pair{"40000", "trh2avd: no compression worker could be started (Cannot allocate memory); compressing "
                           "on the run's own thread\n"}}) {
    SCOPED_TRACE(limit);
    std::filesystem::remove(converter_ / "ZOD298.AVD");
    const auto run = ConvertWithJobs(256, std::string("ulimit -s 8192 && ulimit -v ") + limit);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, one_job.out);
    EXPECT_EQ(ReadFileBytes(converter_ / "ZOD298.AVD"), archive);
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    if (std::string(limit) == "400000") {
      EXPECT_NE(run.err.find("); going on with "), std::string::npos) << run.err;
    }
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(ParallelConversionTest, FailedWriteOfTheCollectedDataStopsTheRunAndRemovesIt) {
  MakeEmptyGame();
  WriteDataFiles(40, 40000);  // far more than the limit, in 512- or 1024-byte blocks
  const std::string expected = std::string(kConvertingLine) + "********** Cannot write " + converter_.string() +
                               "/tmp.dat : File too large\n" + std::string(kArchiveFailedLine) +
                               std::string(kPressAnyKeyLine);
  for (unsigned jobs : {1u, 2u, 8u}) {
    SCOPED_TRACE(jobs);
    const auto run = ConvertWithJobs(jobs, "ulimit -f 400");
    EXPECT_EQ(run.exit_status, 1);
    ASSERT_GE(run.out.size(), expected.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected);
    EXPECT_FALSE(ConverterHas("tmp.dat"));
    EXPECT_FALSE(ConverterHas("ZOD298.AVD"));
    EXPECT_FALSE(ConverterHas("ZOD298.AVD.part"));
  }
}

}  // namespace
}  // namespace trh2avd
