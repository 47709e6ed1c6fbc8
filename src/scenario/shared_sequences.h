#pragma once
// Output pieces that several commands emit alike.

#include "scenario/bytecode_emitter.h"

namespace trh2avd {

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
