#include "scenario/jump_variable_commands.h"

#include <string>

#include "common/text.h"

namespace trh2avd {
namespace {

// Work variables of the player that the fixed sequences use.
constexpr int32_t kWorkVariable = 800;
constexpr int32_t kLoopCounter = 801;
constexpr int32_t kLoopLimit = 802;

}  // namespace

void TranslateLocalJump(ScenarioTranslator& t) {
  t.OutByte(0x1C);
  t.OutJump(t.InWord());
}

void TranslateScenarioJump(ScenarioTranslator& t) {
  t.OutByte(0x16);
  t.OutByte(0x01);
  const std::string name = StrUpperCopy(t.InString());
  for (size_t i = 0; i < t.ScenarioFileList.size(); ++i) {
    if (t.ScenarioFileList[i] == name) {
      t.OutNum(static_cast<int32_t>(i + 1));
      return;
    }
  }
  t.console().Print("******************** Error!!! Global jump file (%s) not found\n", name.c_str());
  t.OutNum(0);
}

void TranslateVariableFromValue(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  const Value value = t.ValueOperand();
  if (!value.IsVariable) {
    t.OutByte(0x57);
    t.OutNum(variable);
    t.OutNum(0);
    t.OutNum(value.Number - 1);
    return;
  }
  t.OutByte(0x49);
  t.OutNum(kWorkVariable);
  t.OutNum(value.Number);
  t.OutByte(0x3D);
  t.OutNum(kWorkVariable);
  t.OutNum(1);
  t.OutByte(0x57);
  t.OutNum(variable);
  t.OutNum(0);
  t.OutVar(kWorkVariable);
}

void TranslateNineValues(ScenarioTranslator& t) {
  for (int32_t i = 0; i < 9; ++i) {
    t.OutByte(0x3B);
    t.OutNum(41 + i);
    t.OutNum(t.InWord());
  }
}

void TranslateLoopSequence(ScenarioTranslator& t) {
  t.OutByte(0x3B);
  t.OutNum(kWorkVariable);
  t.OutNum(22);
  t.OutByte(0x3B);
  t.OutNum(0);
  t.OutNum(21);

  const int32_t loop_start = t.CodeOffset();
  t.OutByte(0x49);
  t.OutNum(kLoopCounter);
  t.OutVar(kWorkVariable);
  t.OutByte(0x49);
  t.OutNum(kLoopLimit);
  t.OutVar(0);
  t.OutByte(0x15);
  t.OutByte(0x28);
  t.OutByte(0x52);
  t.OutNum(kLoopCounter);
  t.OutNum(kLoopLimit);
  t.OutByte(0x29);
  const size_t skip_operand = t.OutLen();
  t.OutInt(0);
  t.OutByte(0x49);
  t.OutNum(0);
  t.OutNum(kWorkVariable);
  t.PatchInt(skip_operand, t.CodeOffset());

  t.OutByte(0x3C);
  t.OutNum(kWorkVariable);
  t.OutNum(1);
  t.OutByte(0x15);
  t.OutByte(0x28);
  t.OutByte(0x44);
  t.OutNum(kWorkVariable);
  t.OutNum(28);
  t.OutByte(0x29);
  t.OutInt(loop_start);
}

void TranslateIgnoredPair(ScenarioTranslator& t) {
  t.InWord();
  t.InWord();
}

}  // namespace trh2avd
