#pragma once
// Reads a scenario's bytecode back into the commands the translators wrote:
// the counterpart of the emitter, command by command, with the same command
// bytes. It takes bytes and returns values; it knows nothing of the source
// scripts, and never reads outside the bytes it is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/output_commands.h"

namespace trh2avd {

// What a command does, told by its command byte and the byte that picks its
// form. The names say what the translators use each command for.
enum class ScenarioCommandKind : uint8_t {
  kClearScreen,      // 0B 30
  kPictureList,      // 0B 22: the character pictures over a picture
  kShowPicture,      // 0B 05
  kFramePicture,     // 0B 10: a picture of the window's frame
  kMusic,            // 0E 01: by name
  kMusicNumber,      // 0E 10
  kSoundEffect,      // 0E 30
  kConditionalJump,  // 15
  kScenarioJump,     // 16 01
  kScreenCall,       // 16 02: one of the player's own screens
  kJump,             // 1C
  kCalculation,      // 3B 3C 3D, and 49 4A 4B for a variable's value
  kVariableRange,    // 57
  kChoice,           // 58
  kSetText,          // 59 01: a picture name or a title into a text slot
  kTitleEffect,      // 60
  kTextFrame,        // 64 10
  kWindow,           // 67 01, 02, 21
  kFade,             // 68 01
  kText,             // FF text 01
  kSpeakerName,      // FF text 02 01
};

// A short lower-case name of the kind, for listings and messages.
std::string_view ScenarioCommandName(ScenarioCommandKind kind);

// A packed number: the value, and whether it was written as a variable
// reference (OutVar), which stands for the value of variable `value`.
struct PackedNumber {
  int32_t value = 0;
  bool is_variable = false;
  bool operator==(const PackedNumber&) const = default;
};

// The picture a show or list command works on: a name, or a picture slot.
struct PictureOperand {
  bool is_slot = false;
  PackedNumber slot;      // the slot form: 0x40 and a packed number
  std::string_view name;  // the name form
};

// One picture of a picture list: its name and six numbers, the region it
// takes of the picture (left, top, right, bottom) and where it goes (x, y).
struct PictureListEntry {
  std::string_view name;
  std::array<PackedNumber, 6> numbers;
};

// One decoded command. Texts and names are views into the bytes read
// (CP932, without their terminator); which fields a kind fills is said at
// each field.
struct ScenarioCommand {
  size_t offset = 0;  // code offset of the command byte
  size_t size = 0;    // bytes, operands included
  ScenarioCommandKind kind = ScenarioCommandKind::kClearScreen;
  // The command byte in its constant form (0x3B for both 0x3B and 0x49),
  // and the byte after it that picks the form, where the command has one.
  OutCommand command = OutCommand::kScreen;
  uint8_t form = 0;
  // kCalculation and kConditionalJump: the value is a variable's number
  // (the command or condition byte was the constant form's plus 14).
  bool value_is_variable = false;
  // kConditionalJump: the condition byte in its constant form.
  uint8_t condition = 0;
  // Every packed number, in order, apart from a picture operand's slot and
  // a picture list's entries.
  std::vector<PackedNumber> numbers;
  // kFramePicture, kMusic, kSoundEffect, kSetText, kText, kSpeakerName.
  std::string_view text;
  // kShowPicture, kPictureList.
  PictureOperand picture;
  std::vector<PictureListEntry> pictures;  // kPictureList
  std::vector<std::string_view> choices;   // kChoice: the answers
  // Jump operands, as code offsets: one for kJump and kConditionalJump, one
  // per answer for kChoice.
  std::vector<uint32_t> targets;
};

// Where and why reading stopped.
struct BytecodeError {
  size_t command_offset = 0;  // the command being read
  size_t offset = 0;          // the byte that does not fit
  std::string what;
};

struct DecodedBytecode {
  std::vector<ScenarioCommand> commands;  // every command before an error
  bool complete = false;                  // read to the last byte
  BytecodeError error;                    // when not complete
};

// Reads bytecode (the bytes after a scenario's header) from its first
// command to its last byte, or to the first byte that is no part of a
// command the translators write.
DecodedBytecode ReadBytecode(std::span<const uint8_t> code);

// The bytecode of a stored scenario: the bytes after its header. Empty,
// with the reason in `error`, when the entry is too short for the header
// or does not start with "TPC32". The header's length field is not looked
// at here.
std::span<const uint8_t> ScenarioBytecode(std::span<const uint8_t> entry, std::string& error);

// A jump operand that lands on no command.
struct StrayJump {
  size_t command_offset;  // the jumping command
  uint32_t target;
  size_t inside = SIZE_MAX;  // the command the target lands inside, if any
};

// Checks every jump operand of `commands` (all of `code_size` bytes read):
// a target must be the start of a command or the end of the code, where
// the scenario ends.
std::vector<StrayJump> FindStrayJumps(const std::vector<ScenarioCommand>& commands, size_t code_size);

}  // namespace trh2avd
