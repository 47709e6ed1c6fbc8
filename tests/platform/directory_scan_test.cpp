/*
 * Checks the listing of a folder by a DOS-style wildcard, the wildcard match itself, and the
 * repair of a path's letter case, all of which match names without regard to case. ListFiles
 * returns the bare names of plain files only, and an empty list when nothing matches or the folder
 * is missing.
 */
#include "platform/directory_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_resolve.h"
#include "support/platform_condition.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::TempDir;

TEST(FileListingTest, YieldsPlainFilesInListingOrderWithoutRegardToCase) {
  SKIP_UNLESS_LINUX("names that differ only in case, and a CP932 name made through a narrow path, cannot both exist on Windows");
  TempDir dir;
  // c.txt does not match and sub.moe below is a folder, so neither is listed; the hidden file is
  // listed.
  for (const char* name : {"b.moe", "A_B.MOE", "AB.MOE", "a.MOE", "A.moe", "\x82\xA0.moe", "c.txt", ".hidden.moe"}) {
    dir.Write(std::string("pics/") + name, "x");
  }
  std::filesystem::create_directories(dir.Path() / "pics" / "sub.moe");
  // The names come in the order of their upper-cased forms: AB.MOE comes before A_B.MOE because B
  // sorts before _. A.moe and a.MOE tie that way and come in byte order, and the name with high
  // bytes comes last.
  EXPECT_EQ(ListFiles(dir.Folder() + "pics/*.MOE"),
            (std::vector<std::string>{".hidden.moe", "A.moe", "a.MOE", "AB.MOE", "A_B.MOE", "b.moe", "\x82\xA0.moe"}));
}

TEST(FileListingTest, FolderOfTheFolderPartIsFoundWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Game/mes/main.sio", "x");
  // The pattern's GAME/MES finds Game/mes on disk, and the file name comes back as it is stored.
  EXPECT_EQ(ListFiles(dir.Folder() + "GAME/MES/*.SIO"), (std::vector<std::string>{"main.sio"}));
}

TEST(FileListingTest, NothingToList) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "only_folders" / "a");
  EXPECT_TRUE(ListFiles(dir.Folder() + "only_folders/*.*").empty());
  EXPECT_TRUE(ListFiles(dir.Folder() + "missing/*.*").empty());
}

TEST(WildcardTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // *.* matches a name with no dot, and x*.* matches x alone, but *.MOE needs the dot and the
  // whole tail, so MOE and main.sio.bak fail.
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
  SKIP_UNLESS_LINUX("Windows' file systems find names without regard to case themselves; paths are not rewritten there");
  TempDir dir;
  dir.Write("Game/mes/main.sio", "x");
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/MAIN.SIO"), dir.Folder() + "Game/mes/main.sio");
  // A doubled slash stays as written, while each name around it takes the case found on disk.
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "game//mes/Main.Sio"), dir.Folder() + "Game//mes/main.sio");
  // Nothing to find: kept as written, so the open fails as it should.
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/NONE.SIO"), dir.Folder() + "Game/mes/NONE.SIO");
  // An exact name wins over a case variant.
  dir.Write("Game/MES/MAIN.SIO", "y");
  EXPECT_EQ(ResolvePathCase(dir.Folder() + "Game/MES/MAIN.SIO"), dir.Folder() + "Game/MES/MAIN.SIO");
}

}  // namespace
}  // namespace trh2avd
