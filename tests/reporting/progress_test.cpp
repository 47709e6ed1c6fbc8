// The progress line fits the columns the console gives it: the file name is
// cut first, then the bar goes, and the line never runs past the width.

#include "reporting/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trh2avd {
namespace {

// A console of a given width that keeps every status line drawn.
class NarrowConsole final : public Console {
 public:
  explicit NarrowConsole(size_t columns) : columns_(columns) {}
  void Write(std::string_view) override {}
  void WriteNote(std::string_view) override {}
  void SetStatusLine(std::string_view cp932) override { lines_.emplace_back(cp932); }
  size_t StatusColumns() override { return columns_; }
  const std::string& Last() const { return lines_.back(); }

 private:
  size_t columns_;
  std::vector<std::string> lines_;
};

// The line drawn at the end of a stage of one file, at `columns`.
std::string LineAt(size_t columns, const std::string& file) {
  NarrowConsole console(columns);
  Progress progress(&console, true);
  progress.BeginStage("character pictures", 1);
  progress.StartFile("/games/trh2/CHAR/" + file, 10);
  progress.FinishFile();  // the end of a stage is always drawn
  return console.Last();
}

TEST(ProgressTest, LineFitsTheColumnsCuttingTheNameFirstThenDroppingTheBar) {
  const std::string file = "A_VERY_LONG_CHARACTER_PICTURE_NAME.MOE";  // 38 bytes, 32 shown
  const std::string shown = file.substr(0, 32);
  const std::string head = "character pictures 1/1";  // 22
  const std::string bar = " [" + std::string(20, '#') + "]";  // 23
  const std::string tail = "  0 in archive  0:00";  // 20
  struct Case {
    size_t columns;
    std::string line;
  };
  const std::vector<Case> cases = {
      {0, head + bar + " " + shown + tail},
      {200, head + bar + " " + shown + tail},
      {98, head + bar + " " + shown + tail},
      {97, head + bar + " " + shown.substr(0, 30) + "~" + tail},
      {79, head + bar + " " + shown.substr(0, 12) + "~" + tail},  // 80 columns
      {74, head + bar + " " + shown.substr(0, 7) + "~" + tail},   // the shortest cut name
      {73, head + bar + tail},                                    // then no name
      {65, head + bar + tail},
      {64, head + " " + shown.substr(0, 20) + "~" + tail},  // then no bar: the name again
      {51, head + " " + shown.substr(0, 7) + "~" + tail},
      {50, head + tail},
  };
  for (const Case& c : cases) {
    const std::string line = LineAt(c.columns, file);
    EXPECT_EQ(line, c.line) << c.columns;
    if (c.columns != 0) {
      EXPECT_LE(line.size(), c.columns);
    }
  }
}

TEST(ProgressTest, NameIsNeverCutInsideADoubleByteCharacter) {
  const std::string file = "\x83L\x83\x83\x83\x89\x83N\x83^\x81[\x82\xCC\x8A\x47\x82\xCC\x96\xBC\x91O.MOE";
  for (size_t columns = 42; columns <= 90; ++columns) {
    const std::string line = LineAt(columns, file);
    EXPECT_LE(line.size(), columns);
    const size_t mark = line.find('~');
    if (mark == std::string::npos) continue;
    // What stands before the mark is whole characters of the name.
    const size_t start = line.find('\x83');
    ASSERT_LT(start, mark) << columns;
    const std::string kept = line.substr(start, mark - start);
    EXPECT_EQ(file.compare(0, kept.size(), kept), 0) << columns;
    EXPECT_EQ(Cp932FittingLength(kept, kept.size()), kept.size()) << columns;
  }
}

TEST(ProgressTest, FittingLengthKeepsDoubleByteCharactersWhole) {
  EXPECT_EQ(Cp932FittingLength("abc", 2), 2u);
  EXPECT_EQ(Cp932FittingLength("a\x82\xA0" "b", 2), 1u);
  EXPECT_EQ(Cp932FittingLength("a\x82\xA0" "b", 3), 3u);
  EXPECT_EQ(Cp932FittingLength("\xB1\xB2", 1), 1u);  // half-width kana: one byte, one column
  EXPECT_EQ(Cp932FittingLength("a\x82", 5), 2u);     // a lone lead byte at the end
}

}  // namespace
}  // namespace trh2avd
