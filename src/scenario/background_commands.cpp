/*
 * Translates the three background commands into output bytecode, each starting with
 * EmitClearScreen. A new background emits its picture name and then EmitShowSlotPicture with 2;
 * the same background again skips the name. Clearing names the picture "NO", then emits a fade and
 * a show command for the picture "*".
 */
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

void TranslateShowBackgroundAgain(ScenarioTranslator& translator) {
  EmitClearScreen(translator.Code());
  EmitShowSlotPicture(translator.Code(), 2);
}

void TranslateShowBackground(ScenarioTranslator& translator) {
  // The name goes through StrUpperCopy and StripExtension before it is compared, because
  // NoPictureNames holds its names in that form. A match is emitted as "NO", just as when the
  // background is cleared.
  std::string name = StrUpperCopy(translator.Script().InString());
  StripExtension(name);
  for (std::string_view no_picture : NoPictureNames) {
    if (name == no_picture) {
      name = "NO";
      break;
    }
  }
  EmitClearScreen(translator.Code());
  EmitPictureName(translator.Code(), name);
  EmitShowSlotPicture(translator.Code(), 2);
}

void TranslateClearBackground(ScenarioTranslator& translator) {
  BytecodeEmitter& out = translator.Code();
  EmitClearScreen(out);
  EmitPictureName(out, "NO");
  // The fade's form byte 0x01 is followed by the four numbers the reader expects for that form.
  out.OutCommandBytes(OutCommand::kFade, {0x01});
  out.OutNums({1, 0, 0, 0});
  out.OutCommandBytes(OutCommand::kScreen, {0x05});
  out.OutStr("*");
  out.OutNum(2);
}

}  // namespace trh2avd
