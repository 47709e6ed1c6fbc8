#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/cp932_text.h"

namespace trh2avd {
namespace {

std::string WrittenThrough(std::string_view codeset, std::string_view cp932) {
  std::FILE* out = std::tmpfile();
  {
    TerminalConsole console(out, stderr, codeset);
    console.Write(cp932);
  }
  std::string text(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
  std::fclose(out);
  return text;
}

TEST(TerminalConsoleTest, Utf8TerminalShowsTheJapaneseTexts) {
  struct Case {
    std::string_view cp932;
    std::string_view utf8;
  };
  for (const Case& c : std::initializer_list<Case>{
           {kGameTitle, "とらいあんぐるハート２"},
           {kBannerTitle, "「とらハ２」 データコンバータ for 「くるみる for Zaurus/PocketPC」\n"},
           {kBannerInstalled, "##### 「とらいあんぐるハート２」がインストールされている #####\n"},
           {kBannerChooseFolder, "##### フォルダを選択してください。                       #####\n\n"},
           {kFolderDialogTitle, "ゲームフォルダの選択"},
           {kCancelledLine, "中止しました.\n\n"},
           {kArchiveFailedLine, "アーカイブ作成に失敗しました.\n\n"},
           {kConvertingLine, "... コンバート中です\n\n"},
           {kFinishedLine, "終了しました.\n\n"},
           {kPressAnyKeyLine, "何かキーを押してください.\n"},
           {kConversionFailedLine, "変換に失敗しました.\n"},
       }) {
    EXPECT_EQ(WrittenThrough("UTF-8", c.cp932), c.utf8);
  }
}

TEST(TerminalConsoleTest, UnconvertibleBytesBecomeAQuestionMarkAndTheRestFollows) {
  EXPECT_EQ(WrittenThrough("UTF-8", "a\x81\n\xA0\x82\xA0" "b"), "a?\n?あb");
}

TEST(TerminalConsoleTest, ShiftJisAndAsciiTerminalsGetTheBytesUnchanged) {
  EXPECT_EQ(WrittenThrough("SHIFT_JIS", kCancelledLine), kCancelledLine);
  EXPECT_EQ(WrittenThrough("ANSI_X3.4-1968", kCancelledLine), kCancelledLine);
}

}  // namespace
}  // namespace trh2avd
