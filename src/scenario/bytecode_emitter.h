#pragma once
// The bytecode of one scenario in the making: its header, the emit
// operations, and the record of jumps that wait for their target's offset.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/output_commands.h"
#include "scenario/scenario_format.h"
#include "scenario/script_problems.h"

namespace trh2avd {

// A jump whose target is a source offset, patched once the script is done.
struct JumpFixup {
  size_t target;      // source offset
  size_t operand_pos;  // position of the 4-byte operand in OutBuffer
};

class BytecodeEmitter {
 public:
  // Overflows are told to `problems`.
  explicit BytecodeEmitter(ScriptProblems& problems);

  // Starts a scenario: the header alone.
  void ResetOutput();

  void OutByte(int32_t value);
  void OutByte(OutCommand command) { OutByte(static_cast<int32_t>(command)); }
  void OutInt(int32_t value);
  void OutNum(int32_t value);
  void OutVar(int32_t value);
  void OutStr(std::string_view text);
  // A command byte and the bytes that pick its form, each as its own emit.
  void OutCommandBytes(OutCommand command, std::initializer_list<uint8_t> form) {
    OutByte(command);
    for (uint8_t value : form) OutByte(value);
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
  const std::vector<JumpFixup>& Fixups() const { return JumpFixups; }
  // The finished scenario: header and bytecode.
  std::span<const uint8_t> Output() const { return OutBuffer; }
  // Writes the bytecode's length into the header.
  void FinishHeader();

 private:
  void PackNumber(int32_t value, uint8_t variable_flag);
  void CheckLimit(const char* operation);

  ScriptProblems& problems_;
  std::vector<uint8_t> OutBuffer;
  std::vector<JumpFixup> JumpFixups;
};

}  // namespace trh2avd
