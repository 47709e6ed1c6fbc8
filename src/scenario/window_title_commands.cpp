#include "scenario/window_title_commands.h"

#include "scenario/shared_sequences.h"

namespace trh2avd {
namespace {

// Scenario numbers the player keeps for its own screens.
constexpr int32_t kGameOverScenario = 998;
constexpr int32_t kWindowScreen = 995;
constexpr int32_t kEndingScreen = 996;

constexpr std::string_view kThirdPartPrefix = "\x91\xE6\x82\x52\x95\x94";  // 第３部
// The prefix and the double-byte character after it.
constexpr size_t kThirdPartPrefixWithSpace = 8;

void EmitWindowRegion(ScenarioTranslator& t, int32_t frame) {
  t.OutBytes({0x67, 0x01});
  t.OutNums({10, 10, 161, 45, frame, 10, 10, 0});
}

void EmitFullWindowLayout(ScenarioTranslator& t) {
  t.OutBytes({0x0B, 0x10});
  t.OutStr("WINDOW");
  t.OutNum(2);
  t.OutBytes({0x64, 0x10});
  t.OutNums({15, 15, 157, 41, -1, 165, 166, 189});
  t.OutBytes({0x67, 0x02});
  t.OutNums({320, 0, 471, 35, 2, 10, 10, -1, 0});
  t.OutBytes({0x0B, 0x10});
  t.OutStr("OTHER_01");
  t.OutNum(2);
  for (const auto& [first, ninth] : {std::pair{2, 26}, std::pair{3, 97}}) {
    t.OutBytes({0x67, 0x21});
    t.OutNums({first, 0, 24, 24, 24, 24, 0, 2, ninth, 17, 24, 0, 2, 1, -1, 0});
  }
  EmitWindowRegion(t, 0);
}

}  // namespace

void TranslateGameOver(ScenarioTranslator& t) {
  t.InWord();
  EmitClearScreen(t);
  EmitPictureName(t, "NO");
  EmitShowSlotPicture(t, 0);
  EmitScenarioJump(t, kGameOverScenario);
}

void TranslateWindowLayout(ScenarioTranslator& t) {
  const bool first = t.InWord() != 0;
  const bool second = t.InWord() != 0;
  if (!first && second) {
    t.OutBytes({0x16, 0x02});
    t.OutNum(kWindowScreen);
  } else if (!first) {
    t.OutBytes({0x67, 0x01});
    t.OutNums({490, 14, 631, 145, 1, 490, 14, 0});
  } else if (!second) {
    EmitWindowRegion(t, 1);
  } else {
    EmitFullWindowLayout(t);
  }
}

void TranslateEnding(ScenarioTranslator& t) {
  t.OutBytes({0x16, 0x02});
  t.OutNum(kEndingScreen);
}

void TranslateTitle(ScenarioTranslator& t) {
  std::string_view title = t.InString();
  if (title.starts_with(kThirdPartPrefix)) {
    // The player shows the third part's titles without their part number.
    title = title.size() >= kThirdPartPrefixWithSpace ? title.substr(kThirdPartPrefixWithSpace) : std::string_view();
  }
  t.OutBytes({0x59, 0x01});
  t.OutNum(5);
  t.OutStr(title);
  EmitTitleTail(t);
}

}  // namespace trh2avd
