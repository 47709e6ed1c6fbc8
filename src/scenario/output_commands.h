#pragma once
// The first byte of every command the player's bytecode has and the
// translators emit. The byte after it, where a command has one, picks the
// command's form and is written at the emit with a comment.

#include <cstdint>

namespace trh2avd {

enum class OutCommand : uint8_t {
  kScreen = 0x0B,           // 30 clear, 22 picture list, 05 show, 10 load a frame picture
  kSound = 0x0E,            // 01 music by name, 10 music by number, 30 sound effect
  kConditionalJump = 0x15,  // 28, condition byte, two numbers, 29, 4-byte target
  kScenarioJump = 0x16,     // 01 another scenario, 02 one of the player's own screens
  kJump = 0x1C,             // 4-byte target
  kAssign = 0x3B,           // variable, number
  kAdd = 0x3C,              // variable, number
  kSubtract = 0x3D,         // variable, number
  kVariableRange = 0x57,    // variable, 0, upper bound
  kChoice = 0x58,           // 01, result variable, 22 00, choices, 23 1E, count, variable, targets
  kSetText = 0x59,          // 01, text slot, text
  kTitleEffect = 0x60,      // 04 10 03 6 10 03 5 00
  kTextFrame = 0x64,        // 10, eight numbers
  kWindow = 0x67,           // 01 text window, 02 name window, 21 button
  kFade = 0x68,             // 01, four numbers
  kText = 0xFF,             // text, then 01 (wait) or 02 01 (a speaker's name)
};

// The commands on a variable, and the condition bytes of a conditional
// jump, have a second form for a value that is itself a variable, 14 above
// the form for a constant (0x3B assigns a constant, 0x49 a variable's value).
inline constexpr uint8_t kVariableFormStep = 14;

constexpr uint8_t VariableForm(uint8_t constant_form) {
  return static_cast<uint8_t>(constant_form + kVariableFormStep);
}
constexpr OutCommand VariableForm(OutCommand constant_form) {
  return static_cast<OutCommand>(VariableForm(static_cast<uint8_t>(constant_form)));
}
template <typename Code>
constexpr Code FormFor(Code constant_form, bool value_is_variable) {
  return value_is_variable ? VariableForm(constant_form) : constant_form;
}

}  // namespace trh2avd
