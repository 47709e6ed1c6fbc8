#pragma once
// Output pieces that several commands emit alike.

#include <string_view>

#include "scenario/bytecode_emitter.h"

namespace trh2avd {

// Clears what the previous picture command left on the screen.
inline void EmitClearScreen(BytecodeEmitter& t) {
  t.OutBytes({0x0B, 0x30});
}

// Binds a picture name (without extension) to picture slot 1.
inline void EmitPictureName(BytecodeEmitter& t, std::string_view name) {
  t.OutBytes({0x59, 0x01});
  t.OutNum(1);
  t.OutStr(name);
}

// Shows the picture of slot 1.
inline void EmitShowSlotPicture(BytecodeEmitter& t, int32_t effect) {
  t.OutBytes({0x0B, 0x05, 0x40});
  t.OutNum(1);
  t.OutNum(effect);
}

// A command on a variable with one number: assign, add, subtract...
inline void EmitCalculation(BytecodeEmitter& t, uint8_t code, int32_t variable, int32_t number) {
  t.OutByte(code);
  t.OutNum(variable);
  t.OutNum(number);
}

// The head of a conditional jump: the comparison of a variable with a
// number; the 4-byte target operand follows.
inline void EmitConditionalJump(BytecodeEmitter& t, uint8_t code, int32_t variable, int32_t number) {
  t.OutBytes({0x15, 0x28, code});
  t.OutNum(variable);
  t.OutNum(number);
  t.OutByte(0x29);
}

inline void EmitScenarioJump(BytecodeEmitter& t, int32_t scenario) {
  t.OutBytes({0x16, 0x01});
  t.OutNum(scenario);
}

// Closes a title: the same bytes after every part or chapter title.
inline void EmitTitleTail(BytecodeEmitter& t) {
  t.OutBytes({0x60, 0x04, 0x10, 0x03});
  t.OutNum(6);
  t.OutBytes({0x10, 0x03});
  t.OutNum(5);
  t.OutByte(0x00);
}

}  // namespace trh2avd
