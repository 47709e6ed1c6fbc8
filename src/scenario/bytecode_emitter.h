#pragma once
// The buffers of one scenario in translation and the only ways to use them:
// operand readers over the source script, emit operations into the
// bytecode, and the record of jumps that wait for their target's offset.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace trh2avd {

// Size of the header in front of every scenario's bytecode.
inline constexpr size_t kScenarioHeaderSize = 99;
// The player's scenario buffer; a scenario that grows beyond it is reported
// (and still stored whole).
inline constexpr size_t kOutBufferLimit = 65536;

// A jump whose target is a source offset, patched once the script is done.
struct JumpFixup {
  size_t Target;      // source offset
  size_t OperandPos;  // position of the 4-byte operand in OutBuffer
};

// A variable number or a constant, as a value operand gives it.
struct Value {
  bool IsVariable;
  int32_t Number;
};

class BytecodeEmitter {
 public:
  explicit BytecodeEmitter(Console& console);

  // The source script; translation reads it whole.
  std::vector<uint8_t> InBuffer;
  size_t InPos = 0;

  // --- operand readers: bytes beyond the script read as 0 ---
  uint8_t InByte();
  uint8_t PeekByte() const { return ByteAt(InPos); }
  uint16_t InWord();
  uint32_t InTriple();
  // A NUL-terminated operand; it ends at the script's end at the latest.
  // InPos moves past its terminator.
  std::string_view InString();
  // A bank byte and an index: the index, plus 1000 in bank 2.
  int32_t VariableOperand();
  // A triple: a constant below 0x10000, a variable reference above.
  Value ValueOperand();
  bool AtScriptEnd() const { return InPos >= InBuffer.size(); }

  // --- emit operations ---
  void OutByte(int32_t value);
  void OutInt(int32_t value);
  void OutNum(int32_t value);
  void OutVar(int32_t value);
  void OutStr(std::string_view text);
  // Several in a row, each as its own emit.
  void OutBytes(std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) OutByte(value);
  }
  void OutNums(std::initializer_list<int32_t> values) {
    for (int32_t value : values) OutNum(value);
  }
  // A jump operand for a source offset, filled in when the script is done.
  void OutJump(size_t target);
  // Overwrite bytes emitted earlier (a count, a jump operand).
  void PatchByte(size_t position, uint8_t value) { OutBuffer[position] = value; }
  void PatchInt(size_t position, int32_t value);

  size_t OutLen() const { return OutBuffer.size(); }
  int32_t CodeOffset() const { return static_cast<int32_t>(OutBuffer.size() - kScenarioHeaderSize); }
  // The finished scenario: header and bytecode.
  std::span<const uint8_t> Output() const { return OutBuffer; }
  Console& console() { return console_; }

 protected:
  void ResetOutput();
  uint8_t ByteAt(size_t position) const {
    return position < InBuffer.size() ? InBuffer[position] : uint8_t{0};
  }
  void PackNumber(int32_t value, uint8_t variable_flag);
  void CheckLimit(const char* operation);

  std::vector<uint8_t> OutBuffer;
  std::vector<JumpFixup> JumpFixups;

 private:
  Console& console_;
};

}  // namespace trh2avd
