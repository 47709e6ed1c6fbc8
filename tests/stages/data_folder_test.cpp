/*
 * Checks that adding a folder pattern to the archive makes one entry per plain file and skips
 * subfolders. Entry names are upper-cased and cut to fifteen characters, and entries follow name
 * order. An empty file gives a zero-size entry.
 */
#include "stages/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::TempDir;

TEST(DataFolderTest, EveryPlainFileBecomesAnEntryNamedAfterTheFile) {
  TempDir dir;
  dir.Write("data/Some_Long_File_Name.bin", "contents");
  dir.Write("data/empty.txt", "");
  std::filesystem::create_directories(dir.Path() / "data" / "folder");  // not a file: not listed
  CapturingConsole console;
  ProblemLog problems(console);
  ArchiveWriter writer(problems);
  ASSERT_TRUE(writer.BeginArchive(dir.Folder()));
  AddDirectoryToArchive(dir.Folder() + "data/*.*", writer, problems);
  ASSERT_EQ(writer.Directory().size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.Directory()[0].Name.data())), "EMPTY.TXT");
  EXPECT_EQ(writer.Directory()[0].UnpackedSize, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.Directory()[1].Name.data())), "SOME_LONG_FILE_");
  EXPECT_EQ(console.Text(), "");
  EXPECT_FALSE(problems.Any());
}

}  // namespace
}  // namespace trh2avd
