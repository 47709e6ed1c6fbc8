#include "platform/directory_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_resolve.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::TempDir;

std::vector<std::string> ScanAll(DirectoryScan& scan, const std::string& pattern) {
  std::vector<std::string> names;
  for (bool found = scan.FindFirstName(pattern); found; found = scan.FindNextName()) {
    names.push_back(scan.FoundName());
  }
  return names;
}

TEST(DirectoryScanTest, YieldsPlainFilesInListingOrderWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"b.moe", "A_B.MOE", "AB.MOE", "a.MOE", "A.moe", "\x82\xA0.moe", "c.txt", ".hidden.moe"}) {
    dir.Write(std::string("pics/") + name, "x");
  }
  std::filesystem::create_directories(dir.Path() / "pics" / "sub.moe");
  DirectoryScan scan;
  EXPECT_EQ(ScanAll(scan, dir.Folder() + "pics/*.MOE"),
            (std::vector<std::string>{".hidden.moe", "A.moe", "a.MOE", "AB.MOE", "A_B.MOE", "b.moe", "\x82\xA0.moe"}));
}

TEST(DirectoryScanTest, FolderOfTheFolderPartIsFoundWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Game/mes/main.sio", "x");
  DirectoryScan scan;
  EXPECT_EQ(ScanAll(scan, dir.Folder() + "GAME/MES/*.SIO"), (std::vector<std::string>{"main.sio"}));
}

TEST(DirectoryScanTest, NothingToYield) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "only_folders" / "a");
  DirectoryScan scan;
  EXPECT_FALSE(scan.FindFirstName(dir.Folder() + "only_folders/*.*"));
  EXPECT_FALSE(scan.FindNextName());
  EXPECT_FALSE(scan.FindFirstName(dir.Folder() + "missing/*.*"));
  EXPECT_EQ(scan.FoundName(), "");
  DirectoryScan fresh;
  EXPECT_FALSE(fresh.FindNextName());
}

TEST(DirectoryScanTest, ScanEndsAfterTheLastNameAndStaysEnded) {
  TempDir dir;
  dir.Write("d/one", "x");
  DirectoryScan scan;
  ASSERT_TRUE(scan.FindFirstName(dir.Folder() + "d/*.*"));
  EXPECT_EQ(scan.FoundName(), "one");
  EXPECT_FALSE(scan.FindNextName());
  EXPECT_FALSE(scan.FindNextName());
}

TEST(DirectoryScanTest, SecondFindFirstNameEndsTheFirstScan) {
  TempDir dir;
  dir.Write("x/1", "");
  dir.Write("x/2", "");
  dir.Write("y/a", "");
  dir.Write("y/b", "");
  DirectoryScan scan;
  ASSERT_TRUE(scan.FindFirstName(dir.Folder() + "x/*.*"));
  ASSERT_TRUE(scan.FindFirstName(dir.Folder() + "y/*.*"));
  EXPECT_EQ(scan.FoundName(), "a");
  ASSERT_TRUE(scan.FindNextName());
  EXPECT_EQ(scan.FoundName(), "b");
  EXPECT_FALSE(scan.FindNextName());
}

TEST(WildcardTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"*.MOE", "picture.moe", true},  {"*.MOE", "PICTURE.MOE", true}, {"*.MOE", "picture.moe2", false},
           {"*.*", "NODOT", true},          {"*.*", "a.b.c", true},         {"*.SIO", "main.sio.bak", false},
           {"A?C", "abc", true},            {"A?C", "ac", false},           {"*", "", true},
           {"*B*", "aab", true},            {"x*.*", "x", true},            {"*.MOE", "MOE", false},
       }) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(PathResolveTest, ResolvesEachComponentWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Game/mes/main.sio", "x");
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/MAIN.SIO"), dir.Folder() + "Game/mes/main.sio");
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "game//mes/Main.Sio"), dir.Folder() + "Game//mes/main.sio");
  // Nothing to find: kept as written, so the open fails as it should.
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/NONE.SIO"), dir.Folder() + "Game/mes/NONE.SIO");
  // An exact name wins over a case variant.
  dir.Write("Game/MES/MAIN.SIO", "y");
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/MAIN.SIO"), dir.Folder() + "Game/MES/MAIN.SIO");
}

}  // namespace
}  // namespace trh2avd
