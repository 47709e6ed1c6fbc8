/*
 * Decodes a scenario's bytecode back into ScenarioCommand records. ReadBytecode drives a Cursor
 * over the code and calls ReadCommand once per command; ReadCommand dispatches on the command byte
 * to a reader for each command and its form. The Cursor latches its first failure, and every later
 * read returns zero or empty, so readers go on without checking after each read. ReadBytecode then
 * stops and returns that error. ScenarioBytecode checks and strips the header first, and
 * FindStrayJumps checks the decoded jump targets against the command boundaries.
 */
#include "scenario/bytecode_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/bytes.h"
#include "scenario/scenario_format.h"

namespace trh2avd {
namespace {

constexpr uint8_t kSlotFormMark = 0x40;       // a picture operand in its slot form
constexpr uint8_t kPictureEntryKind = 0x03;   // a picture list's entry: a picture by name
constexpr uint8_t kOpenParen = 0x28, kCloseParen = 0x29;  // around a conditional jump's comparison
constexpr uint8_t kChoiceTextsMark = 0x22, kChoiceTargetsMark = 0x23, kChoiceTargetsForm = 0x1E;
constexpr uint8_t kTextWait = 0x01, kTextName = 0x02;

// Formats one byte for error texts as "0x" and two upper-case hex digits, so 10 gives "0x0A".
std::string HexByte(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// The reading position in one command; the first failure stops every read
// after it and keeps where and why.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> code) : code_(code) {}

  bool Failed() const { return failed_; }
  bool AtEnd() const { return pos_ >= code_.size(); }
  size_t Position() const { return pos_; }
  const BytecodeError& Error() const { return error_; }
  // Marks where the current command began. FailAt stores this with the error, so an error names
  // both the command's offset and the offending byte's offset.
  void BeginCommand() { command_ = pos_; }

  void Fail(std::string what) { FailAt(pos_, std::move(what)); }
  void FailAt(size_t offset, std::string what) {
    // Only the first failure is kept, so the error points at the earliest byte that did not
    // decode.
    if (failed_) return;
    failed_ = true;
    error_ = {command_, offset, std::move(what)};
  }

  std::optional<uint8_t> Peek() const {
    // Yields no value once failed or at the end, so a comparison with a mark byte is then false.
    if (failed_ || AtEnd()) return std::nullopt;
    return code_[pos_];
  }

  uint8_t Byte(const char* what) {
    if (failed_) return 0;
    if (AtEnd()) {
      Fail(std::string("the code ends where ") + what + " should be");
      return 0;
    }
    return code_[pos_++];
  }

  void Expect(uint8_t wanted, const char* what) {
    // The offset is taken before Byte advances, so a mismatch is reported at the byte itself
    // rather than after it.
    const size_t at = pos_;
    const uint8_t got = Byte(what);
    // If Byte failed because the code ended, that failure stands and no mismatch is added.
    if (!failed_ && got != wanted) FailAt(at, std::string(what) + ": " + HexByte(got) + ", expected " + HexByte(wanted));
  }

  uint32_t U32(const char* what) {
    if (failed_) return 0;
    // pos_ never passes code_.size(), since every read checks the length first, so the subtraction
    // cannot wrap.
    if (code_.size() - pos_ < 4) {
      Fail(std::string("the code ends inside ") + what);
      return 0;
    }
    const uint32_t value = GetU32LE(code_, pos_);
    pos_ += 4;
    return value;
  }

  // The packed number: the first byte holds the byte count in bits 4-6,
  // the variable mark in bit 7 and bits 0-3 of the value; the bytes after
  // it hold bits 4-11, 12-19, 20-27 and 28-31.
  PackedNumber Number(const char* what) {
    const size_t at = pos_;
    const uint8_t first = Byte(what);
    if (failed_) return {};
    // Bits 4-6 can say 0 to 7, but only 1 to 5 bytes are valid: the first byte carries 4 bits of
    // the value and up to four more bytes carry the remaining 28.
    const int count = (first >> 4) & 0x07;
    if (count < 1 || count > 5) {
      FailAt(at, std::string(what) + ": " + HexByte(first) + " is no packed number (it says " +
                     std::to_string(count) + " bytes)");
      return {};
    }
    // count - 1 bytes follow the first one.
    if (code_.size() - pos_ < static_cast<size_t>(count - 1)) {
      FailAt(at, std::string("the code ends inside ") + what);
      return {};
    }
    uint32_t bits = first & 0x0F;
    // The bytes 0x34 0x23 0x01 give count 3, and the value is 0x4 | 0x23 << 4 | 0x01 << 12 =
    // 0x1234. In a fifth byte only the low four bits fit into 32 bits.
    for (int i = 1; i < count; ++i) bits |= static_cast<uint32_t>(code_[pos_++]) << (4 + 8 * (i - 1));
    // All 32 bits are kept, so a value packed into five bytes, such as -1, reads back negative.
    return {static_cast<int32_t>(bits), (first & 0x80) != 0};
  }

  void Numbers(std::vector<PackedNumber>& numbers, size_t count, const char* what) {
    // Stops at the first failure. The numbers read before it stay in the vector, but ReadBytecode
    // drops the command anyway.
    for (size_t i = 0; i < count && !failed_; ++i) numbers.push_back(Number(what));
  }

  std::string_view String(const char* what) {
    if (failed_) return {};
    // The returned view points into code_, so decoded texts live only as long as the caller's
    // bytecode buffer.
    const auto rest = code_.subspan(pos_);
    const auto terminator = std::find(rest.begin(), rest.end(), uint8_t{0});
    if (terminator == rest.end()) {
      Fail(std::string(what) + " has no terminating zero before the code ends");
      return {};
    }
    const auto length = static_cast<size_t>(terminator - rest.begin());
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), length);
    // Moves past the text and its terminating zero.
    pos_ += length + 1;
    return text;
  }

 private:
  std::span<const uint8_t> code_;
  size_t pos_ = 0;
  size_t command_ = 0;
  bool failed_ = false;
  BytecodeError error_;
};

PictureOperand ReadPictureOperand(Cursor& in) {
  PictureOperand picture;
  // Peek yields no value at the end of the code, so the name form is tried there and String
  // reports the failure.
  if (in.Peek() == kSlotFormMark) {
    in.Byte("the slot mark");
    picture.is_slot = true;
    picture.slot = in.Number("the picture slot");
  } else {
    picture.name = in.String("the picture name");
  }
  return picture;
}

void ReadScreen(Cursor& in, ScenarioCommand& command) {
  const size_t at = in.Position();
  command.form = in.Byte("the screen command's form");
  switch (command.form) {
    case 0x30:
      command.kind = ScenarioCommandKind::kClearScreen;
      return;
    case 0x22: {
      command.kind = ScenarioCommandKind::kPictureList;
      // The count comes before the picture operand and the effect, but the entries themselves
      // follow those two.
      const uint8_t count = in.Byte("the picture count");
      command.picture = ReadPictureOperand(in);
      command.numbers.push_back(in.Number("the picture list's effect"));
      // A count of zero reads no entries. The loop also stops as soon as the cursor has failed.
      for (uint8_t i = 0; i < count && !in.Failed(); ++i) {
        PictureListEntry entry;
        in.Expect(kPictureEntryKind, "a picture entry's kind");
        entry.name = in.String("a picture entry's name");
        // Each entry reads as many packed numbers as PictureListEntry::numbers holds.
        for (PackedNumber& number : entry.numbers) number = in.Number("a picture entry's number");
        command.pictures.push_back(entry);
      }
      return;
    }
    case 0x05:
      command.kind = ScenarioCommandKind::kShowPicture;
      command.picture = ReadPictureOperand(in);
      command.numbers.push_back(in.Number("the show command's effect"));
      return;
    case 0x10:
      command.kind = ScenarioCommandKind::kFramePicture;
      command.text = in.String("the frame picture's name");
      command.numbers.push_back(in.Number("the frame picture's number"));
      return;
    default:
      // The failure is placed at the form byte, not at the command byte before it.
      in.FailAt(at, "unknown form " + HexByte(command.form) + " of the screen command 0x0B");
  }
}

void ReadSound(Cursor& in, ScenarioCommand& command) {
  const size_t at = in.Position();
  command.form = in.Byte("the sound command's form");
  switch (command.form) {
    case 0x01:
      command.kind = ScenarioCommandKind::kMusic;
      command.text = in.String("the music's name");
      return;
    case 0x10:
      command.kind = ScenarioCommandKind::kMusicNumber;
      command.numbers.push_back(in.Number("the music's number"));
      return;
    case 0x30:
      command.kind = ScenarioCommandKind::kSoundEffect;
      command.text = in.String("the sound effect's name");
      return;
    default:
      in.FailAt(at, "unknown form " + HexByte(command.form) + " of the sound command 0x0E");
  }
}

// The condition bytes the translators write, in their constant form.
bool IsConditionCode(uint8_t code) {
  // The constant forms are 0x3A, 0x3B and 0x44 to 0x47. A variable form is one of these plus
  // kVariableFormStep.
  return code == 0x3A || code == 0x3B || (code >= 0x44 && code <= 0x47);
}

void ReadConditionalJump(Cursor& in, ScenarioCommand& command) {
  command.kind = ScenarioCommandKind::kConditionalJump;
  in.Expect(kOpenParen, "the conditional jump's opening byte");
  const size_t at = in.Position();
  const uint8_t code = in.Byte("the condition");
  if (in.Failed()) return;
  if (IsConditionCode(code)) {
    command.condition = code;
  } else if (code >= kVariableFormStep && IsConditionCode(static_cast<uint8_t>(code - kVariableFormStep))) {
    command.condition = static_cast<uint8_t>(code - kVariableFormStep);
    command.value_is_variable = true;
  } else {
    in.FailAt(at, "unknown condition " + HexByte(code));
    return;
  }
  // The compared variable comes first and the value second. value_is_variable says whether the
  // value names a variable.
  command.numbers.push_back(in.Number("the compared variable"));
  command.numbers.push_back(in.Number("the compared value"));
  in.Expect(kCloseParen, "the conditional jump's closing byte");
  // The target is a raw 32-bit offset into the code. FindStrayJumps checks it later.
  command.targets.push_back(in.U32("the jump target"));
}

void ReadScenarioJump(Cursor& in, ScenarioCommand& command) {
  const size_t at = in.Position();
  command.form = in.Byte("the scenario jump's form");
  if (command.form == 0x01) {
    command.kind = ScenarioCommandKind::kScenarioJump;
  } else if (command.form == 0x02) {
    command.kind = ScenarioCommandKind::kScreenCall;
  } else {
    in.FailAt(at, "unknown form " + HexByte(command.form) + " of the scenario jump 0x16");
    return;
  }
  command.numbers.push_back(in.Number("the scenario number"));
}

void ReadChoice(Cursor& in, ScenarioCommand& command) {
  command.kind = ScenarioCommandKind::kChoice;
  in.Expect(0x01, "the choice's form");
  command.form = 0x01;
  command.numbers.push_back(in.Number("the choice's variable"));
  in.Expect(kChoiceTextsMark, "the start of the answers");
  in.Expect(0x00, "the start of the answers");
  // Answers repeat while the next byte is the text command. Each answer is that byte, a
  // zero-terminated text and one more zero.
  while (!in.Failed() && in.Peek() == static_cast<uint8_t>(OutCommand::kText)) {
    in.Byte("an answer");
    command.choices.push_back(in.String("an answer"));
    in.Expect(0x00, "the end of an answer");
  }
  in.Expect(kChoiceTargetsMark, "an answer (0xFF) or the jump table");
  in.Expect(kChoiceTargetsForm, "the jump table's form");
  const size_t at = in.Position();
  const uint8_t count = in.Byte("the count of answers");
  // The jump table must hold exactly one target per answer. A mismatch stops decoding before any
  // target is read.
  if (!in.Failed() && count != command.choices.size()) {
    in.FailAt(at, "a jump table of " + std::to_string(count) + " targets for " + std::to_string(command.choices.size()) +
                      " answers");
    return;
  }
  // The variable is repeated between the count and the targets, so it is pushed again as a second
  // number.
  command.numbers.push_back(in.Number("the choice's variable"));
  for (uint8_t i = 0; i < count && !in.Failed(); ++i) command.targets.push_back(in.U32("an answer's jump target"));
}

void ReadTitleEffect(Cursor& in, ScenarioCommand& command) {
  command.kind = ScenarioCommandKind::kTitleEffect;
  in.Expect(0x04, "the title effect's form");
  command.form = 0x04;
  // Two operands follow, each written as 0x10 0x03 and then a text slot number.
  for (int i = 0; i < 2; ++i) {
    in.Expect(0x10, "the title effect's operand");
    in.Expect(0x03, "the title effect's operand");
    command.numbers.push_back(in.Number("the title effect's text slot"));
  }
  in.Expect(0x00, "the title effect's end");
}

void ReadText(Cursor& in, ScenarioCommand& command) {
  command.text = in.String("the text");
  const size_t at = in.Position();
  // A plain text ends in 0x01. A speaker's name ends in 0x02 followed by 0x01.
  const uint8_t end = in.Byte("the text's end");
  if (end == kTextWait) {
    command.kind = ScenarioCommandKind::kText;
  } else if (end == kTextName) {
    command.kind = ScenarioCommandKind::kSpeakerName;
    in.Expect(kTextWait, "the name's end");
  } else if (!in.Failed()) {
    in.FailAt(at, "the text's end: " + HexByte(end) + ", expected 0x01 or 0x02 0x01");
  }
}

// One form byte, and then a fixed number of packed numbers.
void ReadFormAndNumbers(Cursor& in, ScenarioCommand& command, ScenarioCommandKind kind, uint8_t form, size_t count,
                        const char* what) {
  command.kind = kind;
  command.form = form;
  // The kind and form are set before the form byte is checked, so a failed command still carries
  // them.
  in.Expect(form, what);
  in.Numbers(command.numbers, count, what);
}

void ReadWindow(Cursor& in, ScenarioCommand& command) {
  command.kind = ScenarioCommandKind::kWindow;
  const size_t at = in.Position();
  command.form = in.Byte("the window command's form");
  switch (command.form) {
    // Each window form has its own fixed count of numbers: 8, 9 or 16.
    case 0x01: in.Numbers(command.numbers, 8, "the text window's number"); return;
    case 0x02: in.Numbers(command.numbers, 9, "the name window's number"); return;
    case 0x21: in.Numbers(command.numbers, 16, "the button's number"); return;
    default: in.FailAt(at, "unknown form " + HexByte(command.form) + " of the window command 0x67");
  }
}

void ReadCommand(Cursor& in, ScenarioCommand& command) {
  const size_t at = in.Position();
  const uint8_t code = in.Byte("a command");
  command.command = static_cast<OutCommand>(code);
  // A byte that matches no case leaves the switch and goes on to the variable-form check below.
  switch (static_cast<OutCommand>(code)) {
    case OutCommand::kScreen: ReadScreen(in, command); return;
    case OutCommand::kSound: ReadSound(in, command); return;
    case OutCommand::kConditionalJump: ReadConditionalJump(in, command); return;
    case OutCommand::kScenarioJump: ReadScenarioJump(in, command); return;
    case OutCommand::kJump:
      command.kind = ScenarioCommandKind::kJump;
      command.targets.push_back(in.U32("the jump target"));
      return;
    case OutCommand::kAssign:
    case OutCommand::kAdd:
    case OutCommand::kSubtract:
      command.kind = ScenarioCommandKind::kCalculation;
      in.Numbers(command.numbers, 2, "the calculation's operand");
      return;
    case OutCommand::kVariableRange:
      command.kind = ScenarioCommandKind::kVariableRange;
      in.Numbers(command.numbers, 3, "the range's operand");
      return;
    case OutCommand::kChoice: ReadChoice(in, command); return;
    case OutCommand::kSetText:
      // The slot command has the form byte and one number, and then the slot's text.
      ReadFormAndNumbers(in, command, ScenarioCommandKind::kSetText, 0x01, 1, "the text slot");
      command.text = in.String("the slot's text");
      return;
    case OutCommand::kTitleEffect: ReadTitleEffect(in, command); return;
    case OutCommand::kTextFrame:
      ReadFormAndNumbers(in, command, ScenarioCommandKind::kTextFrame, 0x10, 8, "the text frame's number");
      return;
    case OutCommand::kWindow: ReadWindow(in, command); return;
    case OutCommand::kFade:
      ReadFormAndNumbers(in, command, ScenarioCommandKind::kFade, 0x01, 4, "the fade's number");
      return;
    case OutCommand::kText:
      ReadText(in, command);
      return;
  }
  // The variable forms of the calculations: the value is a variable's.
  for (const OutCommand constant_form : {OutCommand::kAssign, OutCommand::kAdd, OutCommand::kSubtract}) {
    // The command keeps its constant form and marks the value as a variable, so both forms decode
    // alike.
    if (code == static_cast<uint8_t>(VariableForm(constant_form))) {
      command.command = constant_form;
      command.kind = ScenarioCommandKind::kCalculation;
      command.value_is_variable = true;
      in.Numbers(command.numbers, 2, "the calculation's operand");
      return;
    }
  }
  // The failure is placed at the command byte itself.
  in.FailAt(at, "unknown command byte " + HexByte(code));
}

}  // namespace

std::string_view ScenarioCommandName(ScenarioCommandKind kind) {
  switch (kind) {
    case ScenarioCommandKind::kClearScreen: return "clear";
    case ScenarioCommandKind::kPictureList: return "characters";
    case ScenarioCommandKind::kShowPicture: return "show";
    case ScenarioCommandKind::kFramePicture: return "frame";
    case ScenarioCommandKind::kMusic: return "music";
    case ScenarioCommandKind::kMusicNumber: return "music-number";
    case ScenarioCommandKind::kSoundEffect: return "sound";
    case ScenarioCommandKind::kConditionalJump: return "if";
    case ScenarioCommandKind::kScenarioJump: return "scenario";
    case ScenarioCommandKind::kScreenCall: return "screen";
    case ScenarioCommandKind::kJump: return "goto";
    case ScenarioCommandKind::kCalculation: return "calc";
    case ScenarioCommandKind::kVariableRange: return "range";
    case ScenarioCommandKind::kChoice: return "choice";
    case ScenarioCommandKind::kSetText: return "slot";
    case ScenarioCommandKind::kTitleEffect: return "titles";
    case ScenarioCommandKind::kTextFrame: return "text-frame";
    case ScenarioCommandKind::kWindow: return "window";
    case ScenarioCommandKind::kFade: return "fade";
    case ScenarioCommandKind::kText: return "text";
    case ScenarioCommandKind::kSpeakerName: return "name";
  }
  // A value outside the enum's named kinds gives "?".
  return "?";
}

DecodedBytecode ReadBytecode(std::span<const uint8_t> code) {
  DecodedBytecode result;
  Cursor in(code);
  // Commands are read back to back until the code ends. Each one records its start offset, and its
  // size is the distance the cursor moved.
  while (!in.AtEnd()) {
    in.BeginCommand();
    ScenarioCommand command;
    command.offset = in.Position();
    ReadCommand(in, command);
    // On the first failure, the commands decoded so far are returned together with the error.
    // complete is set only when the whole code decodes.
    if (in.Failed()) {
      result.error = in.Error();
      return result;
    }
    command.size = in.Position() - command.offset;
    result.commands.push_back(std::move(command));
  }
  result.complete = true;
  return result;
}

std::span<const uint8_t> ScenarioBytecode(std::span<const uint8_t> entry, std::string& error) {
  // Checks that the entry is at least a header long and begins with the magic, then returns the
  // bytes after the header.
  if (entry.size() < kScenarioHeaderSize) {
    error = "scenario of " + std::to_string(entry.size()) + " bytes is shorter than its " +
            std::to_string(kScenarioHeaderSize) + "-byte header";
    return {};
  }
  if (std::memcmp(entry.data(), kScenarioMagic.data(), kScenarioMagic.size()) != 0) {
    error = "scenario does not start with \"TPC32\"";
    return {};
  }
  // error is cleared on success, so after a call it is empty exactly when a span came back.
  error.clear();
  return entry.subspan(kScenarioHeaderSize);
}

std::vector<StrayJump> FindStrayJumps(const std::vector<ScenarioCommand>& commands, size_t code_size) {
  std::vector<StrayJump> stray;
  for (const ScenarioCommand& command : commands) {
    for (const uint32_t target : command.targets) {
      // A target equal to code_size jumps to the very end of the code and counts as valid.
      if (target == code_size) continue;
      // Commands are in order of their offsets: the last one at or before
      // the target is the one it lands in.
      const auto after = std::upper_bound(commands.begin(), commands.end(), size_t{target},
                                          [](size_t at, const ScenarioCommand& c) { return at < c.offset; });
      // If after is the first command, the target lies before every command.
      if (after != commands.begin()) {
        const ScenarioCommand& landing = *(after - 1);
        if (landing.offset == target) continue;
        // For commands at 0 (size 5) and 5 (size 3), a target of 3 lands inside the first command
        // and is recorded with landing offset 0. A target of 9 lies past the last command's end
        // and is recorded without one.
        if (target < landing.offset + landing.size) {
          stray.push_back({command.offset, target, landing.offset});
          continue;
        }
      }
      stray.push_back({command.offset, target});
    }
  }
  return stray;
}

}  // namespace trh2avd
