/*
 * Decodes operands from the source script. Words and triples are read high byte first. Every byte
 * goes through ByteAt, so reads past the end give zeros while the position still moves on.
 */
#include "scenario/script_reader.h"

#include <algorithm>

namespace trh2avd {

uint16_t ScriptReader::InWord() {
  const uint16_t value = static_cast<uint16_t>(ByteAt(InPos) << 8 | ByteAt(InPos + 1));
  InPos += 2;
  return value;
}

uint32_t ScriptReader::InTriple() {
  const uint32_t value = uint32_t{ByteAt(InPos)} << 16 | uint32_t{ByteAt(InPos + 1)} << 8 | ByteAt(InPos + 2);
  InPos += 3;
  return value;
}

std::string_view ScriptReader::InString() {
  const size_t start = std::min(InPos, InBuffer.size());
  size_t end = start;
  while (end < InBuffer.size() && InBuffer[end] != 0) ++end;
  InPos = end + 1;
  return {reinterpret_cast<const char*>(InBuffer.data()) + start, end - start};
}

int32_t ScriptReader::VariableOperand() {
  const uint8_t bank = InByte();
  const int32_t index = InWord();
  return bank == 2 ? index + 1000 : index;
}

Value ScriptReader::ValueOperand() {
  const uint32_t triple = InTriple();
  if (triple < 0x10000) return {false, static_cast<int32_t>(triple)};
  // Triples from 0x10000 to 0x1FFFF name the variable in their low 16 bits; higher ones add 1000
  // first, so 0x20005 gives variable 1005.
  if (triple <= 0x1FFFF) return {true, static_cast<int32_t>(triple & 0xFFFF)};
  return {true, static_cast<int32_t>((triple + 1000) & 0xFFFF)};
}

}  // namespace trh2avd
