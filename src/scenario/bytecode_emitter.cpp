/*
 * Builds one scenario's output in OutBuffer. ResetOutput starts it with the header template. The
 * Out methods append bytes, packed numbers and zero-terminated texts. OutJump records a JumpFixup
 * and writes a zero placeholder that PatchInt overwrites later. FinishHeader writes the code
 * length into the header. Going past kOutBufferLimit is reported to ScriptProblems, but appending
 * goes on.
 */
#include "scenario/bytecode_emitter.h"

#include <array>

#include "common/bytes.h"

namespace trh2avd {
namespace {

constexpr auto kHeaderTemplate = ScenarioHeaderTemplate();

}  // namespace

BytecodeEmitter::BytecodeEmitter(ScriptProblems& problems) : problems_(problems) {
  // Reserving the limit up front means emitting within it never reallocates.
  OutBuffer.reserve(kOutBufferLimit);
  ResetOutput();
}

void BytecodeEmitter::ResetOutput() {
  OutBuffer.assign(kHeaderTemplate.begin(), kHeaderTemplate.end());
  JumpFixups.clear();
}

void BytecodeEmitter::FinishHeader() {
  PutU32LE(OutBuffer, kScenarioLengthOffset, static_cast<uint32_t>(CodeOffset()));
}

void BytecodeEmitter::CheckLimit(const char* operation) {
  // Checked after the bytes are appended, so the report comes once the buffer is already over.
  // Every later emit reports again.
  if (OutBuffer.size() > kOutBufferLimit) {
    problems_.OutBufferOverflow(operation);
  }
}

void BytecodeEmitter::OutByte(int32_t value) {
  OutBuffer.push_back(static_cast<uint8_t>(value));
  CheckLimit("OutByte");
}

void BytecodeEmitter::OutInt(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) OutBuffer.push_back(static_cast<uint8_t>(bits >> shift));
  CheckLimit("OutInt");
}

void BytecodeEmitter::PackNumber(int32_t value, uint8_t variable_flag) {
  const size_t first = OutBuffer.size();
  OutBuffer.push_back(0);
  // Packing 0x1234 writes 0x23 and then 0x01 after the first byte, giving count 3 and a first byte
  // of flag | 0x30 | 0x4. For -1 the rest stays -1, so the loop stops at five bytes: four 0xFF
  // bytes follow.
  int32_t rest = value >> 4;  // arithmetic: a negative value never runs out
  uint8_t count = 1;
  while (rest != 0 && count < 5) {
    OutBuffer.push_back(static_cast<uint8_t>(rest));
    rest >>= 8;
    ++count;
  }
  OutBuffer[first] = static_cast<uint8_t>(variable_flag | count << 4 | (value & 0x0F));
  CheckLimit("OutNum");
}

void BytecodeEmitter::OutNum(int32_t value) { PackNumber(value, 0x00); }

void BytecodeEmitter::OutVar(int32_t value) { PackNumber(value, 0x80); }

void BytecodeEmitter::OutStr(std::string_view text) {
  // Checked before appending and counting the terminating zero. The text is appended even when it
  // overflows.
  if (OutBuffer.size() + text.size() + 1 > kOutBufferLimit) {
    problems_.OutBufferOverflow("OutStr");
  }
  OutBuffer.insert(OutBuffer.end(), text.begin(), text.end());
  OutBuffer.push_back(0);
}

void BytecodeEmitter::OutJump(size_t target) {
  // operand_pos is the operand's index in OutBuffer with the header included, unlike CodeOffset.
  JumpFixups.push_back({target, OutBuffer.size()});
  OutInt(0);
}

void BytecodeEmitter::PatchInt(size_t position, int32_t value) {
  PutU32LE(OutBuffer, position, static_cast<uint32_t>(value));
}

}  // namespace trh2avd
