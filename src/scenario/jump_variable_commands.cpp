#include "scenario/jump_variable_commands.h"

#include <string>

#include "common/text.h"
#include "scenario/shared_sequences.h"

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
  // The command bytes go out before the search: when the scenario has
  // outgrown the player's buffer, their overflow lines come before the
  // "not found" line.
  t.OutBytes({0x16, 0x01});
  const std::string name = StrUpperCopy(t.InString());
  int32_t scenario = 0;
  for (size_t i = 0; i < t.ScenarioFileList.size(); ++i) {
    if (t.ScenarioFileList[i] == name) {
      scenario = static_cast<int32_t>(i + 1);
      break;
    }
  }
  if (scenario == 0) {
    t.console().Print("******************** Error!!! Global jump file (%s) not found\n", name.c_str());
  }
  t.OutNum(scenario);
}

void TranslateVariableFromValue(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  const Value value = t.ValueOperand();
  if (!value.IsVariable) {
    t.OutByte(0x57);
    t.OutNums({variable, 0, value.Number - 1});
    return;
  }
  EmitCalculation(t, 0x49, kWorkVariable, value.Number);
  EmitCalculation(t, 0x3D, kWorkVariable, 1);
  t.OutByte(0x57);
  t.OutNums({variable, 0});
  t.OutVar(kWorkVariable);
}

void TranslateNineValues(ScenarioTranslator& t) {
  for (int32_t i = 0; i < 9; ++i) EmitCalculation(t, 0x3B, 41 + i, t.InWord());
}

void TranslateLoopSequence(ScenarioTranslator& t) {
  EmitCalculation(t, 0x3B, kWorkVariable, 22);
  EmitCalculation(t, 0x3B, 0, 21);

  const int32_t loop_start = t.CodeOffset();
  t.OutByte(0x49);
  t.OutNum(kLoopCounter);
  t.OutVar(kWorkVariable);
  t.OutByte(0x49);
  t.OutNum(kLoopLimit);
  t.OutVar(0);
  EmitConditionalJump(t, 0x52, kLoopCounter, kLoopLimit);
  const size_t skip_operand = t.OutLen();
  t.OutInt(0);
  EmitCalculation(t, 0x49, 0, kWorkVariable);
  t.PatchInt(skip_operand, t.CodeOffset());

  EmitCalculation(t, 0x3C, kWorkVariable, 1);
  EmitConditionalJump(t, 0x44, kWorkVariable, 28);
  t.OutInt(loop_start);
}

void TranslateIgnoredPair(ScenarioTranslator& t) {
  t.InWord();
  t.InWord();
}

}  // namespace trh2avd
