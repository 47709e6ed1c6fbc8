/*
 * Translates commands that expand into fixed output. Game over shows a picture, then jumps to a
 * reserved scenario number. The ending calls a reserved screen. Titles set a text slot and close
 * with the shared title tail. The window command picks one of four sequences from its two word
 * operands, each read only as zero or nonzero.
 */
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

void EmitWindowRegion(BytecodeEmitter& out, int32_t frame) {
  out.OutCommandBytes(OutCommand::kWindow, {0x01});
  out.OutNums({10, 10, 161, 45, frame, 10, 10, 0});
}

void EmitFullWindowLayout(BytecodeEmitter& out) {
  out.OutCommandBytes(OutCommand::kScreen, {0x10});
  out.OutStr("WINDOW");
  out.OutNum(2);
  out.OutCommandBytes(OutCommand::kTextFrame, {0x10});
  out.OutNums({15, 15, 157, 41, -1, 165, 166, 189});
  out.OutCommandBytes(OutCommand::kWindow, {0x02});
  out.OutNums({320, 0, 471, 35, 2, 10, 10, -1, 0});
  out.OutCommandBytes(OutCommand::kScreen, {0x10});
  out.OutStr("OTHER_01");
  out.OutNum(2);
  // Two identical commands except for their first and ninth numbers.
  for (const auto& [first, ninth] : {std::pair{2, 26}, std::pair{3, 97}}) {
    out.OutCommandBytes(OutCommand::kWindow, {0x21});
    out.OutNums({first, 0, 24, 24, 24, 24, 0, 2, ninth, 17, 24, 0, 2, 1, -1, 0});
  }
  EmitWindowRegion(out, 0);
}

}  // namespace

void TranslateGameOver(ScenarioTranslator& translator) {
  // The command's two operand bytes are passed over unread.
  translator.Script().Skip(2);
  BytecodeEmitter& out = translator.Code();
  EmitClearScreen(out);
  EmitPictureName(out, "NO");
  EmitShowSlotPicture(out, 0);
  EmitScenarioJump(out, kGameOverScenario);
}

void TranslateWindowLayout(ScenarioTranslator& translator) {
  const bool first = translator.Script().InWord() != 0;
  const bool second = translator.Script().InWord() != 0;
  BytecodeEmitter& out = translator.Code();
  // With the first word 0, a nonzero second calls the window screen, while a zero second gives the
  // fixed region at 490,14. With the first nonzero, a zero second gives region frame 1, and both
  // nonzero give the full layout, which ends with frame 0.
  if (!first && second) {
    EmitScreenCall(out, kWindowScreen);
  } else if (!first) {
    out.OutCommandBytes(OutCommand::kWindow, {0x01});
    out.OutNums({490, 14, 631, 145, 1, 490, 14, 0});
  } else if (!second) {
    EmitWindowRegion(out, 1);
  } else {
    EmitFullWindowLayout(out);
  }
}

void TranslateEnding(ScenarioTranslator& translator) {
  EmitScreenCall(translator.Code(), kEndingScreen);
}

void TranslateTitle(ScenarioTranslator& translator) {
  std::string_view title = translator.Script().InString();
  if (title.starts_with(kThirdPartPrefix)) {
    // The player shows the third part's titles without their part number.
    title = title.size() >= kThirdPartPrefixWithSpace ? title.substr(kThirdPartPrefixWithSpace) : std::string_view();
  }
  BytecodeEmitter& out = translator.Code();
  out.OutCommandBytes(OutCommand::kSetText, {0x01});
  // Chapter titles use text slot 5, part titles slot 6.
  out.OutNum(5);
  out.OutStr(title);
  EmitTitleTail(out);
}

}  // namespace trh2avd
