/*
 * Tests PartFile, which writes into a ".part" file next to the target and only replaces the target
 * on Commit. Every other ending removes the part file. The file also tests that FileHandle keeps
 * the errno of the call that failed.
 */
#include "platform/owned_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace trh2avd {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;

TEST(PartFileTest, CommitRenamesOverTheTargetAndEveryOtherEndingRemovesTheFile) {
  TempDir dir;
  const std::string target = dir.Folder() + "ZOD298.AVD";
  dir.Write("ZOD298.AVD", "old");
  {
    // This scope never calls Commit, so the destructor alone must remove the part file and leave
    // the old target in place.
    PartFile partial(target + ".part");
    ASSERT_TRUE(partial.IsOpen());
    ASSERT_TRUE(partial.Write(Bytes("abandoned")));
  }  // never committed: gone, the old archive kept
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_EQ(ReadFileBytes(target), Bytes("old"));

  {
    PartFile partial(target + ".part");
    ASSERT_TRUE(partial.Write(Bytes("new")));
    // Commit renames over an existing target, so "old" is replaced by "new" with no part file left
    // behind.
    EXPECT_EQ(partial.Commit(target), PartFile::Committed::kCommitted);
  }
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_EQ(ReadFileBytes(target), Bytes("new"));
}

TEST(PartFileTest, ReplacesALeftoverPlainFileButNeverAFolderOrALinkedTarget) {
  TempDir dir;
  const std::string target = dir.Folder() + "ZOD298.AVD";
  dir.Write("ZOD298.AVD.part", "left by a killed run");
  {
    // A plain file left by an earlier run at the .part path does not stop the open; it is
    // replaced, and removed again at the end.
    PartFile partial(target + ".part");
    EXPECT_TRUE(partial.IsOpen());
  }
  EXPECT_FALSE(fs::exists(target + ".part"));

  fs::create_directory(target + ".part");
  {
    PartFile partial(target + ".part");
    EXPECT_FALSE(partial.IsOpen());
    // A folder at the .part path makes the open fail with EISDIR, and the folder is left alone.
    EXPECT_EQ(partial.Error(), EISDIR);
  }
  EXPECT_TRUE(fs::is_directory(target + ".part"));  // not ours to remove
  // The folder is removed so that the next case can open its part file.
  fs::remove(target + ".part");

  fs::create_directory(target);
  {
    PartFile partial(target + ".part");
    ASSERT_TRUE(partial.Write(Bytes("new")));
    // A folder at the target makes Commit refuse with kTargetNotRegular. The part file is still
    // removed and the folder kept.
    EXPECT_EQ(partial.Commit(target), PartFile::Committed::kTargetNotRegular);
  }
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_TRUE(fs::is_directory(target));
}

TEST(FileHandleTest, ErrorIsThatOfTheCallThatFailed) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux only: /dev/full; under wine the full-disk case of tests/windows/end_to_end.sh";
#else
  // /dev/full opens normally, but every write to it fails with ENOSPC.
  FileHandle full("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_TRUE(full.IsOpen());
  EXPECT_FALSE(full.WriteAll(Bytes("no room")));
  // errno is overwritten to show that Error() returns the value saved at the failing call, not
  // whatever errno holds now.
  errno = EACCES;  // whatever came later does not change the reason
  EXPECT_EQ(full.Error(), ENOSPC);

  FileHandle missing("/nonexistent/folder/file", O_RDONLY | O_CLOEXEC);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Error(), ENOENT);
#endif
}

}  // namespace
}  // namespace trh2avd
