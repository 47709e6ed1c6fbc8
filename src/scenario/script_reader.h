#pragma once
// Reads one source script: command bytes and the operands after them.
// Every read past the script's end gives 0, and nothing is ever read
// outside the script's bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace trh2avd {

// A variable number or a constant, as a value operand gives it.
struct Value {
  bool is_variable;
  int32_t number;
};

class ScriptReader {
 public:
  // Starts over on `script`, which must outlive the reading.
  void Begin(std::span<const uint8_t> script) {
    InBuffer = script;
    InPos = 0;
    command_byte_ = 0;
  }

  // The next command byte; it stays available as CommandByte().
  uint8_t ReadCommandByte() {
    command_byte_ = InByte();
    return command_byte_;
  }
  uint8_t CommandByte() const { return command_byte_; }

  uint8_t InByte() { return ByteAt(InPos++); }
  uint8_t PeekByte() const { return ByteAt(InPos); }
  uint16_t InWord();
  uint32_t InTriple();
  // A NUL-terminated operand; it ends at the script's end at the latest.
  // The position moves past its terminator.
  std::string_view InString();
  // A bank byte and an index: the index, plus 1000 in bank 2.
  int32_t VariableOperand();
  // A triple: a constant below 0x10000, a variable reference above.
  Value ValueOperand();
  void Skip(size_t bytes) { InPos += bytes; }

  // Offset of the next byte to be read: a source offset, as jumps name them.
  size_t Position() const { return InPos; }
  size_t Length() const { return InBuffer.size(); }
  bool AtScriptEnd() const { return InPos >= InBuffer.size(); }

 private:
  uint8_t ByteAt(size_t position) const { return position < InBuffer.size() ? InBuffer[position] : uint8_t{0}; }

  std::span<const uint8_t> InBuffer;  // the whole source script
  size_t InPos = 0;                   // the next byte to be read
  uint8_t command_byte_ = 0;
};

}  // namespace trh2avd
