#pragma once
// Output pieces that several commands emit alike.

#include <string_view>

#include "scenario/bytecode_emitter.h"

namespace trh2avd {

// Clears what the previous picture command left on the screen.
inline void EmitClearScreen(BytecodeEmitter& out) { out.OutCommandBytes(OutCommand::kScreen, {0x30}); }

// Binds a picture name (without extension) to picture slot 1.
inline void EmitPictureName(BytecodeEmitter& out, std::string_view name) {
  out.OutCommandBytes(OutCommand::kSetText, {0x01});
  out.OutNum(1);
  out.OutStr(name);
}

// Shows the picture of slot 1.
inline void EmitShowSlotPicture(BytecodeEmitter& out, int32_t effect) {
  out.OutCommandBytes(OutCommand::kScreen, {0x05, 0x40});
  out.OutNum(1);
  out.OutNum(effect);
}

// A command on a variable with one number: assign, add, subtract...
inline void EmitCalculation(BytecodeEmitter& out, OutCommand command, int32_t variable, int32_t number) {
  out.OutByte(command);
  out.OutNum(variable);
  out.OutNum(number);
}

// The head of a conditional jump: the comparison of a variable with a
// number; the 4-byte target operand follows.
inline void EmitConditionalJump(BytecodeEmitter& out, uint8_t condition, int32_t variable, int32_t number) {
  out.OutCommandBytes(OutCommand::kConditionalJump, {0x28, condition});
  out.OutNum(variable);
  out.OutNum(number);
  out.OutByte(0x29);
}

// A jump to scenario `scenario` (0 when the target was not found).
inline void EmitScenarioJump(BytecodeEmitter& out, int32_t scenario) {
  out.OutCommandBytes(OutCommand::kScenarioJump, {0x01});
  out.OutNum(scenario);
}

// A jump to one of the player's own screens (the window, the ending).
inline void EmitScreenCall(BytecodeEmitter& out, int32_t screen) {
  out.OutCommandBytes(OutCommand::kScenarioJump, {0x02});
  out.OutNum(screen);
}

// Closes a title: the same bytes after every part or chapter title.
inline void EmitTitleTail(BytecodeEmitter& out) {
  out.OutCommandBytes(OutCommand::kTitleEffect, {0x04, 0x10, 0x03});
  out.OutNum(6);
  out.OutByte(0x10);
  out.OutByte(0x03);
  out.OutNum(5);
  out.OutByte(0x00);
}

}  // namespace trh2avd
