// The Windows side of the platform layer, under wine or Windows: Japanese
// names through the wide calls whatever the code page, "/" inside, the
// share-mode lock of tmp.dat, the archive's .part file, the system's
// errors as the reasons Linux gives, and the command line in UTF-8.

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/cp932_decoding.h"
#include "common/cp932_text.h"
#include "platform/directory_scan.h"
#include "platform/file_reader.h"
#include "platform/folder_prompt.h"
#include "platform/owned_file.h"
#include "platform/path_resolve.h"
#include "platform/program_arguments.h"
#include "platform/windows/console_text.h"
#include "support/temp_dir.h"

namespace trh2avd::test {
namespace {

// "とらハ２" in UTF-8, as a Japanese game folder is named.
const std::string kJapaneseFolder = "\xE3\x81\xA8\xE3\x82\x89\xE3\x83\x8F\xEF\xBC\x92";

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

class WindowsPlatformTest : public ::testing::Test {
 protected:
  // A file at `relative` (UTF-8) below the temporary folder.
  void WriteFile(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = dir_.Path() / PathOf(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  TempDir dir_;
};

TEST_F(WindowsPlatformTest, JapaneseFolderIsListedReadAndTakenAsTheGame) {
  WriteFile(kJapaneseFolder + "/MES/MAIN.SIO", "script");
  WriteFile(kJapaneseFolder + "/CG/" + kJapaneseFolder + ".MOE", "picture");
  const std::string game = dir_.Folder() + kJapaneseFolder;

  EXPECT_TRUE(IsFolder(game));
  EXPECT_EQ(CheckGameFolder(game), FolderCheck::kGameFolder);
  EXPECT_EQ(ListSubfolders(dir_.Folder()), std::vector<std::string>{kJapaneseFolder});
  EXPECT_EQ(ListFiles(game + "/CG/*.MOE"), std::vector<std::string>{kJapaneseFolder + ".MOE"});
  std::vector<uint8_t> data;
  ASSERT_EQ(ReadWholeFile(game + "/MES/MAIN.SIO", data), ReadStatus::kOk);
  EXPECT_EQ(std::string(data.begin(), data.end()), "script");
  uint64_t size = 0;
  ASSERT_TRUE(FileSize(game + "/CG/" + kJapaneseFolder + ".MOE", size));
  EXPECT_EQ(size, 7u);
}

// The system's own wildcard would also match long names through their
// short 8.3 forms ("*.MOE" takes "A.MOEX"); ours decides alone.
TEST_F(WindowsPlatformTest, ListingTakesOnlyWhatOurWildcardMatchesInOurOrder) {
  for (const char* name : {"b.moe", "A.MOE", "C.MOEX", "noext", "a.moe.bak"}) WriteFile(std::string("G/") + name, "x");
  std::filesystem::create_directories(dir_.Path() / "G" / "FOLDER.MOE");
  EXPECT_EQ(ListFiles(dir_.Folder() + "G/*.MOE"), (std::vector<std::string>{"A.MOE", "b.moe"}));
  EXPECT_EQ(ListFiles(dir_.Folder() + "G/*.*"),
            (std::vector<std::string>{"A.MOE", "a.moe.bak", "b.moe", "C.MOEX", "noext"}));
  int error = -1;
  EXPECT_TRUE(ListFiles(dir_.Folder() + "NONE/*.*", &error).empty());
  EXPECT_EQ(error, 0);  // a folder that does not exist lists nothing, as on Linux
}

TEST_F(WindowsPlatformTest, FailuresGiveTheReasonsLinuxGives) {
  std::vector<uint8_t> data;
  errno = 0;
  EXPECT_EQ(ReadWholeFile(dir_.Folder() + "missing.sio", data), ReadStatus::kCannotOpen);
  EXPECT_STREQ(LastErrorText().c_str(), std::strerror(ENOENT));
  EXPECT_EQ(ReadWholeFile(dir_.Folder(), data), ReadStatus::kCannotOpen);
  EXPECT_EQ(errno, EISDIR);
  WriteFile("big.dat", "12345");
  EXPECT_EQ(ReadWholeFile(dir_.Folder() + "big.dat", data, 4), ReadStatus::kTooLarge);
  EXPECT_TRUE(data.empty());
}

TEST_F(WindowsPlatformTest, SecondOpenOfTheLockedFileIsRefusedUntilTheFirstCloses) {
  const std::string path = dir_.Folder() + kJapaneseFolder + ".dat";
  FileHandle first;
  ASSERT_EQ(OpenLocked(path, first), LockedOpen::kOpened);
  ASSERT_TRUE(first.WriteAll(std::vector<uint8_t>{1, 2, 3}));
  FileHandle second;
  EXPECT_EQ(OpenLocked(path, second), LockedOpen::kInUse);
  EXPECT_FALSE(second.IsOpen());
  // The holder empties it and reads back what it wrote.
  ASSERT_TRUE(first.SeekToStart());
  ASSERT_TRUE(first.Truncate());
  ASSERT_TRUE(first.WriteAll(std::vector<uint8_t>{7}));
  ASSERT_TRUE(first.SeekToStart());
  std::vector<uint8_t> back(1);
  ASSERT_TRUE(first.ReadAll(back));
  EXPECT_EQ(back[0], 7);
  EXPECT_FALSE(first.ReadAll(back));  // past the end
  EXPECT_EQ(first.Error(), EIO);
  ASSERT_TRUE(first.Close());
  EXPECT_EQ(OpenLocked(path, second), LockedOpen::kOpened);
  std::filesystem::create_directories(dir_.Path() / "folder.dat");
  FileHandle folder;
  EXPECT_EQ(OpenLocked(dir_.Folder() + "folder.dat", folder), LockedOpen::kNotRegular);
}

TEST_F(WindowsPlatformTest, PartFileIsRemovedUnlessCommittedAndReplacesOnlyAPlainFile) {
  const std::string target = dir_.Folder() + "ZOD298.AVD";
  const std::string part = target + ".part";
  {
    PartFile file(part);
    ASSERT_TRUE(file.IsOpen()) << file.ErrorText();
    ASSERT_TRUE(file.Write(std::vector<uint8_t>{1}));
  }
  EXPECT_FALSE(std::filesystem::exists(part));

  WriteFile("ZOD298.AVD", "old");
  WriteFile("ZOD298.AVD.part", "left by a killed run");
  {
    PartFile file(part);
    ASSERT_TRUE(file.IsOpen()) << file.ErrorText();
    ASSERT_TRUE(file.Write(std::vector<uint8_t>{'n', 'e', 'w'}));
    ASSERT_EQ(file.Commit(target), PartFile::Committed::kCommitted) << file.ErrorText();
  }
  EXPECT_EQ(ReadFileBytes(dir_.Path() / "ZOD298.AVD"), Bytes("new"));
  EXPECT_FALSE(std::filesystem::exists(part));

  std::filesystem::create_directories(dir_.Path() / "AS_FOLDER");
  {
    PartFile file(part);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Commit(dir_.Folder() + "AS_FOLDER"), PartFile::Committed::kTargetNotRegular);
  }
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "AS_FOLDER"));
}

TEST(WindowsArgumentsTest, WideCommandLineArrivesAsUtf8PathsWithSlashes) {
  std::wstring game = L"Z:\\games\\\x3068\x3089\x30CF\xFF12";
  std::wstring output = L"-o";
  wchar_t* argv[] = {output.data(), game.data(), nullptr};
  std::vector<std::string> seen;
  const int status = RunWithWideArguments(2, argv, [&](int argc, char** args) {
    for (int i = 0; i < argc; ++i) seen.emplace_back(args[i]);
    return 42;
  });
  EXPECT_EQ(status, 42);
  EXPECT_EQ(seen, (std::vector<std::string>{"-o", "Z:/games/" + kJapaneseFolder}));
}

TEST(WindowsCp932Test, DecodesThroughCodePage932AsIconvDoes) {
  std::string utf8 = "kept ";
  ASSERT_TRUE(AppendCp932AsUtf8(kFolderDialogTitle, utf8));
  // ゲームフォルダの選択
  EXPECT_EQ(utf8, "kept \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80"
                  "\xE3\x81\xAE\xE9\x81\xB8\xE6\x8A\x9E");
  std::string unchanged = "x";
  EXPECT_FALSE(AppendCp932AsUtf8("\x82", unchanged));  // a lead byte alone
  EXPECT_EQ(unchanged, "x");
}

// What a console shows: the system's CP932 texts as CP932, a path's UTF-8
// name as the name, and a broken byte as "?" without the line feed after it.
TEST(WindowsConsoleTextTest, ShowsCp932TextsAndUtf8PathsEachAsWhatTheyAre) {
  const std::wstring kTitle = L"\x30B2\x30FC\x30E0\x30D5\x30A9\x30EB\x30C0\x306E\x9078\x629E";  // ゲームフォルダの選択
  const std::wstring kFolder = L"\x3068\x3089\x30CF\xFF12";  // とらハ２
  const struct {
    std::string text;
    std::wstring shown;
  } kCases[] = {
      {std::string(kFolderDialogTitle) + ": Z:/games/" + kJapaneseFolder + "\n",
       kTitle + L": Z:/games/" + kFolder + L"\n"},
      {kJapaneseFolder, kFolder},
      {"\x82\n", L"?\n"},               // a lead byte alone
      {"a\xFF/" + kJapaneseFolder, L"a?/" + kFolder},
      {"\xB1", L"\xFF71"},               // a half-width katakana (ｱ) is one byte
      {"x/\xC3\xA9/y", L"x/\xFF83\xFF69/y"},  // one two-byte UTF-8 character is taken as CP932
  };
  std::wstring wide;
  for (const auto& c : kCases) {
    ConsoleTextToWide(c.text, wide);
    EXPECT_EQ(wide, c.shown) << c.text;
  }
  // None of the system's own texts is taken for UTF-8.
  for (const std::string_view text : {kGameTitle, kBannerTitle, kBannerInstalled, kBannerChooseFolder, kCancelledLine,
                                      kArchiveFailedLine, kConvertingLine, kFinishedLine, kPressAnyKeyLine,
                                      kConversionFailedLine}) {
    ConsoleTextToWide(text, wide);
    std::string utf8;
    ASSERT_TRUE(AppendCp932AsUtf8(text, utf8));
    std::wstring through_cp932(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                                        static_cast<int>(utf8.size()), nullptr, 0)),
                               L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), through_cp932.data(),
                        static_cast<int>(through_cp932.size()));
    EXPECT_EQ(wide, through_cp932) << text;
  }
}

}  // namespace
}  // namespace trh2avd::test
