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

// The condition of both tests of the loop sequence (that of source command
// 0x22), against a variable's value and against a constant.
constexpr uint8_t kLoopCondition = 0x44;

}  // namespace

void TranslateLocalJump(ScenarioTranslator& t) {
  BytecodeEmitter& out = t.Code();
  out.OutByte(OutCommand::kJump);
  out.OutJump(t.Script().InWord());
}

void TranslateScenarioJump(ScenarioTranslator& t) {
  BytecodeEmitter& out = t.Code();
  // The command bytes go out before the search: when the scenario has
  // outgrown the player's buffer, their overflow lines come before the
  // "not found" line.
  out.OutCommandBytes(OutCommand::kScenarioJump, {0x01});
  const std::string name = StrUpperCopy(t.Script().InString());
  const int32_t scenario = t.ScenarioNumber(name);
  if (scenario == 0) t.Problems().GlobalJumpFileNotFound(name);
  out.OutNum(scenario);
}

void TranslateVariableFromValue(ScenarioTranslator& t) {
  ScriptReader& in = t.Script();
  BytecodeEmitter& out = t.Code();
  const int32_t variable = in.VariableOperand();
  const Value value = in.ValueOperand();
  if (!value.is_variable) {
    out.OutByte(OutCommand::kVariableRange);
    out.OutNums({variable, 0, value.number - 1});
    return;
  }
  EmitCalculation(out, VariableForm(OutCommand::kAssign), kWorkVariable, value.number);
  EmitCalculation(out, OutCommand::kSubtract, kWorkVariable, 1);
  out.OutByte(OutCommand::kVariableRange);
  out.OutNums({variable, 0});
  out.OutVar(kWorkVariable);
}

void TranslateNineValues(ScenarioTranslator& t) {
  for (int32_t i = 0; i < 9; ++i) EmitCalculation(t.Code(), OutCommand::kAssign, 41 + i, t.Script().InWord());
}

void TranslateLoopSequence(ScenarioTranslator& t) {
  BytecodeEmitter& out = t.Code();
  EmitCalculation(out, OutCommand::kAssign, kWorkVariable, 22);
  EmitCalculation(out, OutCommand::kAssign, 0, 21);

  const int32_t loop_start = out.CodeOffset();
  out.OutByte(VariableForm(OutCommand::kAssign));
  out.OutNum(kLoopCounter);
  out.OutVar(kWorkVariable);
  out.OutByte(VariableForm(OutCommand::kAssign));
  out.OutNum(kLoopLimit);
  out.OutVar(0);
  EmitConditionalJump(out, VariableForm(kLoopCondition), kLoopCounter, kLoopLimit);
  const size_t skip_operand = out.OutLen();
  out.OutInt(0);
  EmitCalculation(out, VariableForm(OutCommand::kAssign), 0, kWorkVariable);
  out.PatchInt(skip_operand, out.CodeOffset());

  EmitCalculation(out, OutCommand::kAdd, kWorkVariable, 1);
  EmitConditionalJump(out, kLoopCondition, kWorkVariable, 28);
  out.OutInt(loop_start);
}

void TranslateIgnoredPair(ScenarioTranslator& t) { t.Script().Skip(4); }

}  // namespace trh2avd
