/*
 * Tests ProblemLog. Each Report prints the kind's message, filled with its details, to the console
 * and records it against a file. Reports of the same kind for the same file in an unbroken run
 * become one record with a count. MessageOf tells which kinds leave a file out of the output.
 */
#include "reporting/problem_log.h"

#include <gtest/gtest.h>

namespace trh2avd {
namespace {

TEST(ProblemLogTest, PrintsTheKindsMessageAndRecordsItAgainstTheFile) {
  CapturingConsole console;
  ProblemLog problems(console);
  problems.Report(ProblemKind::kBadCharacterId, "MES/A.SIO", 69502, 6, 95, 20);
  problems.Report(ProblemKind::kBadCharacterId, "MES/A.SIO", 1, 0, 0, 10);
  problems.Report(ProblemKind::kShadowNotFound, "CHAR/X.MOE", "SHADOW/XS.SHW");
  // Another kind came between, so this report starts a third record instead of joining the first.
  problems.Report(ProblemKind::kBadCharacterId, "MES/A.SIO", 2, 0, 0, 20);
  EXPECT_EQ(console.Text(),
            "********** Bad charactor ID : 69502 (6 95 20)\n"
            "********** Bad charactor ID : 1 (0 0 10)\n"
            "************** Cannot open SHADOW/XS.SHW.SHW"
            "********** Bad charactor ID : 2 (0 0 20)\n");
  const auto& records = problems.Records();
  ASSERT_EQ(records.size(), 3u);
  // The record keeps the text of the first report of its run, without the line feed.
  EXPECT_EQ(records[0].count, 2u);  // the same kind for the same file in a row
  EXPECT_EQ(records[0].detail, "********** Bad charactor ID : 69502 (6 95 20)");
  EXPECT_FALSE(records[0].left_out);
  EXPECT_EQ(records[1].file, "CHAR/X.MOE");
  EXPECT_TRUE(records[1].left_out);
  // Only the shadow record is left out, so the count is one.
  EXPECT_EQ(problems.LeftOutCount(), 1u);
}

TEST(ProblemLogTest, OnlyProblemsThatCostAFileItsEntryLeaveItOut) {
  for (ProblemKind kind : {ProblemKind::kCannotReadFile, ProblemKind::kCannotReadPicture, ProblemKind::kPictureTooShort,
                           ProblemKind::kPictureTooLarge, ProblemKind::kShadowNotFound, ProblemKind::kArchiveFull,
                           ProblemKind::kEntryTooLarge, ProblemKind::kCompressionFailed}) {
    // The kind is printed as a number to show which one failed.
    EXPECT_TRUE(MessageOf(kind).left_out) << static_cast<int>(kind);
  }
  for (ProblemKind kind : {ProblemKind::kOutBufferOverflow, ProblemKind::kJumpPointNotFound,
                           ProblemKind::kGlobalJumpFileNotFound, ProblemKind::kShadowTooSmall,
                           ProblemKind::kBadSoundEffect}) {
    EXPECT_FALSE(MessageOf(kind).left_out) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace trh2avd
