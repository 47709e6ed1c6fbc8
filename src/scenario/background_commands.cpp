#include "scenario/background_commands.h"

#include <array>
#include <string>

#include "common/text.h"
#include "scenario/shared_sequences.h"

namespace trh2avd {
namespace {

// Backgrounds the player does without; they are shown as no picture.
constexpr std::array<std::string_view, 6> NoPictureNames = {"MATH1",  "MIN_03B", "BAK_02",
                                                            "BAK_03", "BAK_32",  "BAK_01S"};

}  // namespace

void TranslateShowBackgroundAgain(ScenarioTranslator& t) {
  EmitClearScreen(t);
  EmitShowSlotPicture(t, 2);
}

void TranslateShowBackground(ScenarioTranslator& t) {
  std::string name = StrUpperCopy(t.InString());
  StripExtension(name);
  for (std::string_view no_picture : NoPictureNames) {
    if (name == no_picture) {
      name = "NO";
      break;
    }
  }
  EmitClearScreen(t);
  EmitPictureName(t, name);
  EmitShowSlotPicture(t, 2);
}

void TranslateClearBackground(ScenarioTranslator& t) {
  EmitClearScreen(t);
  EmitPictureName(t, "NO");
  t.OutBytes({0x68, 0x01});
  t.OutNums({1, 0, 0, 0});
  t.OutBytes({0x0B, 0x05});
  t.OutStr("*");
  t.OutNum(2);
}

}  // namespace trh2avd
