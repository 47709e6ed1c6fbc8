#pragma once
// Output pieces that several commands emit alike.

#include <initializer_list>
#include <string_view>

#include "scenario/bytecode_emitter.h"

namespace trh2avd {

inline void EmitNumbers(BytecodeEmitter& t, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) t.OutNum(n);
}

// Clears what the previous picture command left on the screen.
inline void EmitClearScreen(BytecodeEmitter& t) {
  t.OutByte(0x0B);
  t.OutByte(0x30);
}

// Binds a picture name (without extension) to picture slot 1.
inline void EmitPictureName(BytecodeEmitter& t, std::string_view name) {
  t.OutByte(0x59);
  t.OutByte(0x01);
  t.OutNum(1);
  t.OutStr(name);
}

// Shows the picture of slot 1.
inline void EmitShowSlotPicture(BytecodeEmitter& t, int32_t effect) {
  t.OutByte(0x0B);
  t.OutByte(0x05);
  t.OutByte(0x40);
  t.OutNum(1);
  t.OutNum(effect);
}

// Closes a title: the same bytes after every part or chapter title.
inline void EmitTitleTail(BytecodeEmitter& t) {
  t.OutByte(0x60);
  t.OutByte(0x04);
  t.OutByte(0x10);
  t.OutByte(0x03);
  t.OutNum(6);
  t.OutByte(0x10);
  t.OutByte(0x03);
  t.OutNum(5);
  t.OutByte(0x00);
}

}  // namespace trh2avd
