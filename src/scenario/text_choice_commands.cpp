#include "scenario/text_choice_commands.h"

#include <string>

#include "scenario/scenario_format.h"

namespace trh2avd {
namespace {

constexpr int32_t kChoiceVariable = 999;

// Rewrites of double-byte characters the player does not show as they are.
void AppendTextUnit(std::string& text, uint8_t first, uint8_t second) {
  if (first == 0x81) {
    switch (second) {
      case 0xA1: text += "\x81\x96\x82\x4F\x82\x50"; return;  // ■ → ＊０１
      case 0x63: text += "\x81\x96\x82\x4F\x82\x51"; return;  // … → ＊０２
      case 0x79: text += "\x81\x69"; return;                  // 【 → （
      case 0x7A: text += "\x81\x6A"; return;                  // 】 → ）
      default: break;
    }
  }
  text += static_cast<char>(first);
  text += static_cast<char>(second);
}

}  // namespace

void TranslateText(ScenarioTranslator& t) {
  BytecodeEmitter& out = t.Code();
  const std::string_view text = t.Script().InString();
  if (text.empty()) return;
  std::string& converted = t.TextBuffer();
  converted.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const auto first = static_cast<uint8_t>(text[i]);
    if (i + 1 == text.size()) {  // an odd last byte stands alone
      converted += static_cast<char>(first);
      break;
    }
    const auto second = static_cast<uint8_t>(text[i + 1]);
    if (first == 0x81 && second == 0x46) {  // ： closes a speaker's name, set in 〔 〕
      converted += "\x81\x6C";
      out.OutCommandBytes(OutCommand::kText, {0x81, 0x6B});  // the name opens with 〔
      out.OutStr(converted);
      out.OutByte(0x02);
      out.OutByte(0x01);
      converted = "\x81\x79\x81\x7A";  // the speech after a name opens with 【】
      continue;
    }
    AppendTextUnit(converted, first, second);
  }
  out.OutByte(OutCommand::kText);
  out.OutStr(converted);
  out.OutByte(0x01);
}

void TranslateChoice(ScenarioTranslator& t) {
  ScriptReader& in = t.Script();
  BytecodeEmitter& out = t.Code();
  out.OutCommandBytes(OutCommand::kChoice, {0x01});
  out.OutNum(kChoiceVariable);
  out.OutByte(0x22);  // the list of choice texts follows
  out.OutByte(0x00);

  std::vector<size_t>& targets = t.ChoiceTargets();
  targets.clear();
  size_t choices = 0;
  while (!in.AtScriptEnd() && in.PeekByte() != 0xFF) {
    const size_t target = in.InWord();
    const std::string_view text = in.InString();
    if (++choices > kMaxChoices) continue;  // the count cannot say more
    targets.push_back(target);
    out.OutByte(OutCommand::kText);
    out.OutStr(text);
    out.OutByte(0x00);
  }
  in.Skip(1);
  if (choices > kMaxChoices) t.Problems().TooManyChoices(choices, kMaxChoices);

  out.OutByte(0x23);  // the jump table follows
  out.OutByte(0x1E);
  out.OutByte(static_cast<int32_t>(targets.size()));
  out.OutNum(kChoiceVariable);
  for (size_t target : targets) out.OutJump(target);
}

}  // namespace trh2avd
