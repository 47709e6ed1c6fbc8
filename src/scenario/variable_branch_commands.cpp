/*
 * Translates the variable commands. Each one reads its operands through the script reader and
 * emits calculations or conditional jumps through the shared sequences. Comparison codes come from
 * one table indexed by command byte, and FormFor picks the constant or variable form to suit the
 * operand. Branch targets are passed to OutJump as source offsets, for the translator to resolve
 * once the walk is done.
 */
#include "scenario/variable_branch_commands.h"

#include <array>
#include <string>

#include "scenario/shared_sequences.h"

namespace trh2avd {
namespace {

// Comparison codes of commands 0x1E-0x23, constant form.
constexpr std::array<uint8_t, 6> ConditionCodes = {0x3B, 0x3A, 0x46, 0x47, 0x44, 0x45};
constexpr uint8_t kMultiWayCode = ConditionCodes[0x1F - 0x1E];
constexpr uint8_t kResetTestCode = ConditionCodes[0x21 - 0x1E];
// Assigning to this variable also shows the title of the story's part.
constexpr int32_t kPartVariable = 255;

// Overload for a value operand; it only chooses the command's form before the plain calculation.
void EmitCalculation(BytecodeEmitter& out, OutCommand constant_form, int32_t variable, const Value& value) {
  EmitCalculation(out, FormFor(constant_form, value.is_variable), variable, value.number);
}

// "第０部　" with the digit's second byte advanced by the part number.
void EmitPartTitle(BytecodeEmitter& out, int32_t part) {
  std::string title;
  if (part != 0) {
    title = "\x91\xE6\x82\x4F\x95\x94\x81\x40";
    // Index 3 is the digit's second byte, so part 2 makes it 0x4F + 2 = 0x51. Part 0 still emits
    // the title commands, with an empty text.
    title[3] = static_cast<char>(0x4F + part);
  }
  out.OutCommandBytes(OutCommand::kSetText, {0x01});
  out.OutNum(6);
  out.OutStr(title);
  EmitTitleTail(out);
}

}  // namespace

void TranslateAdd(ScenarioTranslator& translator) {
  const int32_t variable = translator.Script().VariableOperand();
  EmitCalculation(translator.Code(), OutCommand::kAdd, variable, translator.Script().ValueOperand());
}

void TranslateSubtractAndReset(ScenarioTranslator& translator) {
  BytecodeEmitter& out = translator.Code();
  const int32_t variable = translator.Script().VariableOperand();
  EmitCalculation(out, OutCommand::kSubtract, variable, translator.Script().ValueOperand());
  // When the comparison with 0 holds, the jump skips the reset. Its 4-byte target is reserved as 0
  // and patched once CodeOffset gives the offset just past the assignment.
  EmitConditionalJump(out, kResetTestCode, variable, 0);
  const size_t skip_operand = out.OutLen();
  out.OutInt(0);
  EmitCalculation(out, OutCommand::kAssign, variable, 0);
  out.PatchInt(skip_operand, out.CodeOffset());
}

void TranslateAssign(ScenarioTranslator& translator) {
  const int32_t variable = translator.Script().VariableOperand();
  const Value value = translator.Script().ValueOperand();
  EmitCalculation(translator.Code(), OutCommand::kAssign, variable, value);
  if (variable == kPartVariable) EmitPartTitle(translator.Code(), value.number);
}

void TranslateTwoWayBranch(ScenarioTranslator& translator) {
  ScriptReader& in = translator.Script();
  BytecodeEmitter& out = translator.Code();
  // Only 0x1E-0x23 reach here, so command - 0x1E indexes the six codes.
  const uint8_t command = in.CommandByte();
  const int32_t variable = in.VariableOperand();
  const Value value = in.ValueOperand();
  const size_t first_target = in.InWord();
  size_t second_target;
  // A 0xFF right after the first target marks a branch with one target.
  if (in.PeekByte() == 0xFF) {
    in.Skip(1);
    second_target = in.Position();  // no second target: on to the next command
  } else {
    second_target = in.InWord();
    in.Skip(1);  // a byte that carries nothing
  }
  // When the comparison holds, control goes to the second target (or to the next command).
  // Otherwise the unconditional jump takes it to the first.
  EmitConditionalJump(out, FormFor(ConditionCodes[command - 0x1E], value.is_variable), variable, value.number);
  out.OutJump(second_target);
  out.OutByte(OutCommand::kJump);
  out.OutJump(first_target);
}

void TranslateMultiWayBranch(ScenarioTranslator& translator) {
  ScriptReader& in = translator.Script();
  const int32_t variable = in.VariableOperand();
  // Each target and value pair tests the same variable. The list ends at 0xFF, which Skip(1)
  // passes, or at the script's end.
  while (!in.AtScriptEnd() && in.PeekByte() != 0xFF) {
    const size_t target = in.InWord();
    const Value value = in.ValueOperand();
    EmitConditionalJump(translator.Code(), FormFor(kMultiWayCode, value.is_variable), variable, value.number);
    translator.Code().OutJump(target);
  }
  in.Skip(1);
}

}  // namespace trh2avd
