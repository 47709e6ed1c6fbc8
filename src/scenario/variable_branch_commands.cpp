#include "scenario/variable_branch_commands.h"

#include <array>
#include <string>

#include "scenario/shared_sequences.h"

namespace trh2avd {
namespace {

// A command's form for a variable value is its constant form plus 14.
constexpr uint8_t kVariableForm = 14;

constexpr uint8_t Form(uint8_t constant_code, const Value& value) {
  return value.IsVariable ? static_cast<uint8_t>(constant_code + kVariableForm) : constant_code;
}

// Comparison codes of commands 0x1E-0x23, constant form.
constexpr std::array<uint8_t, 6> ConditionCodes = {0x3B, 0x3A, 0x46, 0x47, 0x44, 0x45};
constexpr uint8_t kMultiWayCode = 0x3A;  // the comparison of 0x1F, constant form
constexpr uint8_t kResetTestCode = 0x47;  // the comparison of 0x21, constant form
// Assigning to this variable also shows the title of the story's part.
constexpr int32_t kPartVariable = 255;

void EmitCalculation(ScenarioTranslator& t, uint8_t constant_code, int32_t variable, const Value& value) {
  EmitCalculation(t, Form(constant_code, value), variable, value.Number);
}

// "第０部　" with the digit's second byte advanced by the part number.
void EmitPartTitle(ScenarioTranslator& t, int32_t part) {
  std::string title;
  if (part != 0) {
    title = "\x91\xE6\x82\x4F\x95\x94\x81\x40";
    title[3] = static_cast<char>(0x4F + part);
  }
  t.OutBytes({0x59, 0x01});
  t.OutNum(6);
  t.OutStr(title);
  EmitTitleTail(t);
}

}  // namespace

void TranslateAdd(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  EmitCalculation(t, 0x3C, variable, t.ValueOperand());
}

void TranslateSubtractAndReset(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  EmitCalculation(t, 0x3D, variable, t.ValueOperand());
  EmitConditionalJump(t, kResetTestCode, variable, 0);
  const size_t skip_operand = t.OutLen();
  t.OutInt(0);
  EmitCalculation(t, 0x3B, variable, 0);
  t.PatchInt(skip_operand, t.CodeOffset());
}

void TranslateAssign(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  const Value value = t.ValueOperand();
  EmitCalculation(t, 0x3B, variable, value);
  if (variable == kPartVariable) EmitPartTitle(t, value.Number);
}

void TranslateTwoWayBranch(ScenarioTranslator& t) {
  const uint8_t command = t.InBuffer[t.InPos - 1];
  const int32_t variable = t.VariableOperand();
  const Value value = t.ValueOperand();
  const size_t first_target = t.InWord();
  size_t second_target;
  if (t.PeekByte() == 0xFF) {
    ++t.InPos;
    second_target = t.InPos;  // no second target: on to the next command
  } else {
    second_target = t.InWord();
    ++t.InPos;  // a byte that carries nothing
  }
  EmitConditionalJump(t, Form(ConditionCodes[command - 0x1E], value), variable, value.Number);
  t.OutJump(second_target);
  t.OutByte(0x1C);
  t.OutJump(first_target);
}

void TranslateMultiWayBranch(ScenarioTranslator& t) {
  const int32_t variable = t.VariableOperand();
  while (!t.AtScriptEnd() && t.PeekByte() != 0xFF) {
    const size_t target = t.InWord();
    const Value value = t.ValueOperand();
    EmitConditionalJump(t, Form(kMultiWayCode, value), variable, value.Number);
    t.OutJump(target);
  }
  ++t.InPos;
}

}  // namespace trh2avd
