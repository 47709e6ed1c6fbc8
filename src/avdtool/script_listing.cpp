/*
 * Writes a decoded scenario as a text listing. Each command gets one line with a hex offset
 * column, its name padded to a fixed column and its operands, and long operands wrap under the
 * operand column. Listing works out the layout once in its constructor and keeps the sorted
 * command starts, which it uses to mark jump targets that land on no command. Helpers turn packed
 * numbers, pictures, scenario numbers and screen numbers into text. WriteCommand chooses the text
 * by kind, and picture lists and choices add indented item lines. A "(stop)" line ends the listing
 * when reading stopped early.
 */
#include "avdtool/script_listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "avdtool/text_columns.h"

namespace trh2avd::avdtool {
namespace {

// Width of the name column.
constexpr size_t kNameColumns = 12;
constexpr size_t kItemIndent = 2;  // a list's items, under the operands
// Below this many columns for the operands, lines are not wrapped at all.
constexpr size_t kNarrowestOperands = 16;

// Scenario numbers the player keeps for its own screens.
constexpr int32_t kGameOverScenario = 998;
// Screen numbers are named in the listing only as constants, never when they come from a variable.
constexpr int32_t kWindowScreen = 995;
constexpr int32_t kEndingScreen = 996;

// The offset column: as many hex digits as the longest offset needs, at least 4.
int OffsetDigits(size_t code_size) {
  // Adds a digit while code_size still has bits above the digits counted: 0xFFFF keeps 4 digits,
  // 0x10000 needs 5.
  int digits = 4;
  while (digits < 16 && (code_size >> (4 * digits)) != 0) ++digits;
  return digits;
}

std::string OffsetColumn(size_t offset, int digits) {
  char text[24];
  // The width comes from digits: offset 0x1A with 4 digits gives "001A".
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(offset));
  return text;
}

// A number that names a variable: "v12", or "v[v12]" when it is itself
// the value of a variable.
std::string VariableText(const PackedNumber& number) {
  // With is_variable the reference is indirect: 12 gives "v[v12]", and otherwise "v12".
  std::string text = number.is_variable ? "v[v" : "v";
  text.append(std::to_string(number.value));
  if (number.is_variable) text.append("]");
  return text;
}

// A number that is a value: a constant, or a variable's value.
std::string ValueText(const PackedNumber& number, bool names_variable) {
  // When the value names a variable it uses the same form as a variable target. Otherwise a
  // variable's value prints as "v12" and a constant as plain digits.
  if (names_variable) return VariableText(number);
  std::string text = number.is_variable ? "v" : "";
  text.append(std::to_string(number.value));
  return text;
}

std::string NumbersText(const std::vector<PackedNumber>& numbers) {
  std::string text;
  for (const PackedNumber& number : numbers) {
    if (!text.empty()) text.append(" ");
    text.append(ValueText(number, false));
  }
  return text;
}

std::string_view CalculationText(OutCommand command) {
  switch (command) {
    case OutCommand::kAdd: return "+=";
    case OutCommand::kSubtract: return "-=";
    // Every other calculation command is shown as a plain assignment.
    default: return "=";
  }
}

std::string_view WindowText(uint8_t form) {
  switch (form) {
    case 0x01: return "text";
    case 0x02: return "name";
    // Any form except 1 and 2 is shown as a button.
    default: return "button";
  }
}

std::string PictureText(const PictureOperand& picture) {
  if (!picture.is_slot) return ShownText(picture.name);
  std::string text = "slot ";
  return text.append(ValueText(picture.slot, false));
}

std::string ScenarioText(const PackedNumber& number) {
  std::string text = ValueText(number, false);
  if (number.is_variable) return text;
  // Zero marks a jump whose script the converter did not find.
  if (number.value == 0) return text.append(" (none: its script was not found)");
  // Only 1 to 999 get a SEEN name: 42 gives "42 (SEEN042.TXT)", and 998 adds ", game over".
  if (number.value < 0 || number.value > 999) return text;
  char name[32];
  std::snprintf(name, sizeof name, " (SEEN%03d.TXT", static_cast<int>(number.value));
  text.append(name);
  if (number.value == kGameOverScenario) text.append(", game over");
  return text.append(")");
}

std::string ScreenText(const PackedNumber& number) {
  std::string text = ValueText(number, false);
  if (number.is_variable) return text;
  if (number.value == kWindowScreen) text.append(" (window)");
  if (number.value == kEndingScreen) text.append(" (ending)");
  return text;
}

class Listing {
 public:
  Listing(const ScriptSource& script, size_t width, std::ostream& out)
      : script_(script), out_(out), digits_(OffsetDigits(script.code_size)) {
    // The offset, two spaces, the name column and one space: with 4 digits that is 4+2+12+1 = 19.
    prefix_ = static_cast<size_t>(digits_) + 2 + kNameColumns + 1;
    // Wrapping is off (0) when width is 0 or would leave fewer than 16 operand columns. Width 80
    // with a prefix of 19 gives 61, and width 30 gives 0.
    operand_width_ = width == 0 || width < prefix_ + kNarrowestOperands ? 0 : width - prefix_;
    // Commands are in code order, so starts_ is sorted, as the binary_search in JumpText needs.
    for (const ScenarioCommand& command : script.decoded->commands) starts_.push_back(command.offset);
  }

  void Write() {
    for (const ScenarioCommand& command : script_.decoded->commands) WriteCommand(command);
    if (!script_.decoded->complete) {
      const BytecodeError& error = script_.decoded->error;
      // The stop line takes the offset of the command that could not be read.
      Line(error.command_offset, "(stop)",
           "unreadable from here: at " + CodeOffsetText(error.offset) + ", " + error.what);
    }
  }

 private:
  // A jump target, marked when it is not the start of a command.
  std::string JumpText(uint32_t target) const {
    std::string text = CodeOffsetText(target);
    // A target equal to code_size is the end of the code, not a stray jump.
    if (target == script_.code_size) return text.append(" (the end)");
    if (!std::binary_search(starts_.begin(), starts_.end(), size_t{target})) text.append(" (no command there)");
    return text;
  }

  void Line(size_t offset, std::string_view name, const std::string& operands) {
    std::string head = OffsetColumn(offset, digits_);
    head.append("  ").append(name);
    // The same width serves the first and the later lines. A result of one empty string means
    // there are no operands, so the line ends after the name.
    const std::vector<std::string> lines = WrapColumns(operands, operand_width_, operand_width_);
    if (lines.size() == 1 && lines.front().empty()) {
      out_ << head << "\n";
      return;
    }
    // Pads to the operand column, but leaves at least one space after a name longer than 12
    // columns, which pushes that line's operands right.
    head.resize(std::max(head.size() + 1, prefix_), ' ');
    out_ << head << lines.front() << "\n";
    for (size_t i = 1; i < lines.size(); ++i) out_ << std::string(prefix_, ' ') << lines[i] << "\n";
  }

  // A list's item under its command, indented a little further.
  void Item(const std::string& text) {
    const size_t indent = prefix_ + kItemIndent;
    // Items lose kItemIndent columns, and are not wrapped if that leaves 10 or fewer (kItemIndent
    // + 8).
    const size_t width = operand_width_ > kItemIndent + kNarrowestOperands / 2 ? operand_width_ - kItemIndent : 0;
    for (const std::string& line : WrapColumns(text, width, width)) out_ << std::string(indent, ' ') << line << "\n";
  }

  void WriteCommand(const ScenarioCommand& c) {
    const std::string_view name = ScenarioCommandName(c.kind);
    switch (c.kind) {
      case ScenarioCommandKind::kClearScreen:
        return Line(c.offset, name, "");
      case ScenarioCommandKind::kPictureList: {
        std::string head = std::to_string(c.pictures.size()) + (c.pictures.size() == 1 ? " picture" : " pictures");
        head.append(" over ").append(PictureText(c.picture)).append(", effect ").append(NumbersText(c.numbers));
        Line(c.offset, name, head);
        for (const PictureListEntry& entry : c.pictures) {
          const auto& n = entry.numbers;
          std::string item = ShownText(entry.name);
          // Pads the name to 10 columns, with at least one space after a longer name.
          item.resize(std::max<size_t>(item.size() + 1, 10), ' ');
          // n[4] and n[5] are the position and n[0] to n[3] the region's two corners, so each
          // entry's numbers must hold six.
          item.append("at ").append(ValueText(n[4], false)).append(",").append(ValueText(n[5], false));
          item.append("  region ").append(ValueText(n[0], false)).append(",").append(ValueText(n[1], false));
          item.append("-").append(ValueText(n[2], false)).append(",").append(ValueText(n[3], false));
          Item(item);
        }
        return;
      }
      case ScenarioCommandKind::kShowPicture:
        return Line(c.offset, name, PictureText(c.picture) + ", effect " + NumbersText(c.numbers));
      case ScenarioCommandKind::kFramePicture:
        return Line(c.offset, name, ShownText(c.text) + ", " + NumbersText(c.numbers));
      case ScenarioCommandKind::kMusic:
        return Line(c.offset, name, ShownText(c.text));
      case ScenarioCommandKind::kMusicNumber:
        return Line(c.offset, name, NumbersText(c.numbers));
      case ScenarioCommandKind::kSoundEffect:
        return Line(c.offset, name, c.text.empty() ? std::string("(none)") : ShownText(c.text));
      case ScenarioCommandKind::kConditionalJump: {
        std::string text = VariableText(NumberAt(c, 0));
        text.append(" ").append(ConditionText(c.condition)).append(" ");
        // value_is_variable decides whether the compared value is shown as a variable reference or
        // as a value.
        text.append(ValueText(NumberAt(c, 1), c.value_is_variable)).append(" goto ").append(JumpText(c.targets.at(0)));
        return Line(c.offset, name, text);
      }
      case ScenarioCommandKind::kScenarioJump:
        return Line(c.offset, name, ScenarioText(NumberAt(c, 0)));
      case ScenarioCommandKind::kScreenCall:
        return Line(c.offset, name, ScreenText(NumberAt(c, 0)));
      case ScenarioCommandKind::kJump:
        return Line(c.offset, name, JumpText(c.targets.at(0)));
      case ScenarioCommandKind::kCalculation: {
        std::string text = VariableText(NumberAt(c, 0));
        text.append(" ").append(CalculationText(c.command)).append(" ");
        return Line(c.offset, name, text.append(ValueText(NumberAt(c, 1), c.value_is_variable)));
      }
      case ScenarioCommandKind::kVariableRange: {
        std::string text = VariableText(NumberAt(c, 0));
        text.append(" in ").append(ValueText(NumberAt(c, 1), false)).append("..");
        return Line(c.offset, name, text.append(ValueText(NumberAt(c, 2), false)));
      }
      case ScenarioCommandKind::kChoice: {
        std::string head = std::to_string(c.choices.size()) + (c.choices.size() == 1 ? " answer" : " answers");
        Line(c.offset, name, head.append(" into ").append(VariableText(NumberAt(c, 0))));
        for (size_t i = 0; i < c.choices.size(); ++i) {
          // Answers are numbered from 1, and each shows its jump target and then its text.
          Item(std::to_string(i + 1) + ") goto " + JumpText(c.targets.at(i)) + "  " + ShownText(c.choices[i]));
        }
        return;
      }
      case ScenarioCommandKind::kSetText: {
        std::string text = ValueText(NumberAt(c, 0), false);
        // The picture slot is marked, so a picture name set as text can be told from plain text.
        text.append(NumberAt(c, 0).value == kPictureSlot ? " (picture) = " : " = ");
        return Line(c.offset, name, text.append(ShownText(c.text)));
      }
      case ScenarioCommandKind::kTitleEffect:
        return Line(c.offset, name, "slots " + ValueText(NumberAt(c, 0), false) + ", " + ValueText(NumberAt(c, 1), false));
      case ScenarioCommandKind::kTextFrame:
      case ScenarioCommandKind::kFade:
        return Line(c.offset, name, NumbersText(c.numbers));
      case ScenarioCommandKind::kWindow:
        return Line(c.offset, name, std::string(WindowText(c.form)) + ": " + NumbersText(c.numbers));
      case ScenarioCommandKind::kText:
      case ScenarioCommandKind::kSpeakerName:
        return Line(c.offset, name, ShownText(c.text));
    }
  }

  const ScriptSource& script_;
  std::ostream& out_;
  int digits_;
  // Columns before the operands.
  size_t prefix_ = 0;
  // 0 means operands are not wrapped.
  size_t operand_width_ = 0;
  std::vector<size_t> starts_;
};

}  // namespace

// Listing holds references to script and out, so it lives only for this call.
void WriteListing(const ScriptSource& script, size_t width, std::ostream& out) { Listing(script, width, out).Write(); }

}  // namespace trh2avd::avdtool
