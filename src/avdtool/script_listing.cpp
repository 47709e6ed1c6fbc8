#include "avdtool/script_listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "avdtool/display_text.h"
#include "avdtool/text_columns.h"

namespace trh2avd::avdtool {
namespace {

constexpr size_t kNameColumns = 12;
constexpr size_t kItemIndent = 2;  // a list's items, under the operands
// Below this many columns for the operands, lines are not wrapped at all.
constexpr size_t kNarrowestOperands = 16;

// The picture slot whose name the background commands set; the other text
// slots hold titles.
constexpr int32_t kPictureSlot = 1;

// Scenario numbers the player keeps for its own screens.
constexpr int32_t kGameOverScenario = 998;
constexpr int32_t kWindowScreen = 995;
constexpr int32_t kEndingScreen = 996;

std::string Utf8(std::string_view cp932) {
  return Cp932ToUtf8(std::span(reinterpret_cast<const uint8_t*>(cp932.data()), cp932.size()));
}

// `value` in hex with at least `digits` digits, in a format with one "%0*llX".
std::string Printf(const char* format, unsigned long long value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, format, digits, value);
  return text;
}

int OffsetDigits(size_t code_size) {
  int digits = 4;
  while (digits < 16 && (code_size >> (4 * digits)) != 0) ++digits;
  return digits;
}

// The player's characters and markers that the converter wrote in place of
// the game's own: shown as the game has them where only the text is read.
std::string ReadingForm(std::string text) {
  static const std::pair<std::string_view, std::string_view> kBack[] = {
      {"\xEF\xBC\x8A\xEF\xBC\x90\xEF\xBC\x91", "\xE2\x96\xA0"},  // ＊０１ → ■
      {"\xEF\xBC\x8A\xEF\xBC\x90\xEF\xBC\x92", "\xE2\x80\xA6"},  // ＊０２ → …
  };
  for (const auto& [marker, original] : kBack) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + original.size())) {
      text.replace(at, marker.size(), original);
    }
  }
  constexpr std::string_view kSpeechMark = "\xE3\x80\x90\xE3\x80\x91";  // 【】 opens the speech after a name
  if (text.starts_with(kSpeechMark)) text.erase(0, kSpeechMark.size());
  return text;
}

std::string NumberText(int32_t value) { return std::to_string(value); }

// A number that names a variable: "v12", or "v[v12]" when it is itself
// the value of a variable.
std::string VariableText(const PackedNumber& number) {
  std::string text = number.is_variable ? "v[v" : "v";
  text.append(NumberText(number.value));
  if (number.is_variable) text.append("]");
  return text;
}

// A number that is a value: a constant, or a variable's value.
std::string ValueText(const PackedNumber& number, bool names_variable) {
  if (names_variable) return VariableText(number);
  std::string text = number.is_variable ? "v" : "";
  text.append(NumberText(number.value));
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
    default: return "=";
  }
}

std::string_view WindowText(uint8_t form) {
  switch (form) {
    case 0x01: return "text";
    case 0x02: return "name";
    default: return "button";
  }
}

std::string PictureText(const PictureOperand& picture) {
  if (!picture.is_slot) return Utf8(picture.name);
  std::string text = "slot ";
  return text.append(ValueText(picture.slot, false));
}

std::string ScenarioText(const PackedNumber& number) {
  std::string text = ValueText(number, false);
  if (number.is_variable) return text;
  if (number.value == 0) return text.append(" (none: its script was not found)");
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

PackedNumber NumberAt(const ScenarioCommand& command, size_t index) {
  return index < command.numbers.size() ? command.numbers[index] : PackedNumber{};
}

class Listing {
 public:
  Listing(const ScriptSource& script, size_t width, std::ostream& out)
      : script_(script), out_(out), digits_(OffsetDigits(script.code_size)) {
    prefix_ = static_cast<size_t>(digits_) + 2 + kNameColumns + 1;
    operand_width_ = width == 0 || width < prefix_ + kNarrowestOperands ? 0 : width - prefix_;
    for (const ScenarioCommand& command : script.decoded->commands) starts_.push_back(command.offset);
  }

  void Write() {
    for (const ScenarioCommand& command : script_.decoded->commands) WriteCommand(command);
    if (!script_.decoded->complete) {
      const BytecodeError& error = script_.decoded->error;
      Line(error.command_offset, "(stop)",
           "unreadable from here: at " + CodeOffsetText(error.offset) + ", " + error.what);
    }
  }

 private:
  // A jump target, marked when it is not the start of a command.
  std::string JumpText(uint32_t target) const {
    std::string text = CodeOffsetText(target);
    if (target == script_.code_size) return text.append(" (the end)");
    if (!std::binary_search(starts_.begin(), starts_.end(), size_t{target})) text.append(" (no command there)");
    return text;
  }

  void Line(size_t offset, std::string_view name, const std::string& operands) {
    std::string head = Printf("%0*llX", offset, digits_);
    head.append("  ").append(name);
    const std::vector<std::string> lines = WrapColumns(operands, operand_width_, operand_width_);
    if (lines.size() == 1 && lines.front().empty()) {
      out_ << head << "\n";
      return;
    }
    head.resize(std::max(head.size() + 1, prefix_), ' ');
    out_ << head << lines.front() << "\n";
    for (size_t i = 1; i < lines.size(); ++i) out_ << std::string(prefix_, ' ') << lines[i] << "\n";
  }

  // A list's item under its command, indented a little further.
  void Item(const std::string& text) {
    const size_t indent = prefix_ + kItemIndent;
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
          std::string item = Utf8(entry.name);
          item.resize(std::max<size_t>(item.size() + 1, 10), ' ');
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
        return Line(c.offset, name, Utf8(c.text) + ", " + NumbersText(c.numbers));
      case ScenarioCommandKind::kMusic:
        return Line(c.offset, name, Utf8(c.text));
      case ScenarioCommandKind::kMusicNumber:
        return Line(c.offset, name, NumbersText(c.numbers));
      case ScenarioCommandKind::kSoundEffect:
        return Line(c.offset, name, c.text.empty() ? std::string("(none)") : Utf8(c.text));
      case ScenarioCommandKind::kConditionalJump: {
        std::string text = VariableText(NumberAt(c, 0));
        text.append(" ").append(ConditionText(c.condition)).append(" ");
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
          Item(std::to_string(i + 1) + ") goto " + JumpText(c.targets.at(i)) + "  " + Utf8(c.choices[i]));
        }
        return;
      }
      case ScenarioCommandKind::kSetText: {
        std::string text = ValueText(NumberAt(c, 0), false);
        text.append(NumberAt(c, 0).value == kPictureSlot ? " (picture) = " : " = ");
        return Line(c.offset, name, text.append(Utf8(c.text)));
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
        return Line(c.offset, name, Utf8(c.text));
    }
  }

  const ScriptSource& script_;
  std::ostream& out_;
  int digits_;
  size_t prefix_ = 0;
  size_t operand_width_ = 0;
  std::vector<size_t> starts_;
};

// One line of what a reader of the game sees.
struct ReadingLine {
  enum class Kind { kText, kTitle, kChoice } kind;
  size_t offset;
  std::string speaker;               // kText: the name before it, if any
  std::string text;                  // kText, kTitle
  std::vector<std::string> answers;  // kChoice
};

std::vector<ReadingLine> ReadingLines(const DecodedBytecode& decoded) {
  std::vector<ReadingLine> lines;
  const ScenarioCommand* speaker = nullptr;
  auto flush_speaker = [&] {
    if (speaker != nullptr) lines.push_back({ReadingLine::Kind::kText, speaker->offset, Utf8(speaker->text), "", {}});
    speaker = nullptr;
  };
  for (const ScenarioCommand& c : decoded.commands) {
    switch (c.kind) {
      case ScenarioCommandKind::kSpeakerName:
        flush_speaker();
        speaker = &c;
        break;
      case ScenarioCommandKind::kText:
        if (speaker != nullptr) {
          lines.push_back({ReadingLine::Kind::kText, speaker->offset, Utf8(speaker->text), ReadingForm(Utf8(c.text)), {}});
          speaker = nullptr;
        } else {
          lines.push_back({ReadingLine::Kind::kText, c.offset, "", ReadingForm(Utf8(c.text)), {}});
        }
        break;
      case ScenarioCommandKind::kSetText: {
        std::string title = Utf8(c.text);
        // A part's title ends in a full-width space before the chapter's.
        while (title.ends_with(" ")) title.pop_back();
        while (title.ends_with("\xE3\x80\x80")) title.resize(title.size() - 3);
        if (NumberAt(c, 0).value != kPictureSlot && !title.empty()) {
          flush_speaker();
          lines.push_back({ReadingLine::Kind::kTitle, c.offset, "", title, {}});
        }
        break;
      }
      case ScenarioCommandKind::kChoice: {
        flush_speaker();
        ReadingLine line{ReadingLine::Kind::kChoice, c.offset, "", "", {}};
        for (std::string_view answer : c.choices) line.answers.push_back(ReadingForm(Utf8(answer)));
        lines.push_back(std::move(line));
        break;
      }
      default:
        break;
    }
  }
  flush_speaker();
  return lines;
}

void WrappedLines(const std::string& text, size_t width, size_t indent, std::ostream& out) {
  const size_t rest = width > indent + kNarrowestOperands ? width - indent : 0;
  const std::vector<std::string> lines = WrapColumns(text, width, rest);
  for (size_t i = 0; i < lines.size(); ++i) out << (i == 0 ? "" : std::string(indent, ' ')) << lines[i] << "\n";
}

// JSON ---------------------------------------------------------------------

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      quoted.append("\\").push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      quoted.append(Printf("\\u%0*llX", byte, 4));
    } else {
      quoted.push_back(c);
    }
  }
  return quoted.append("\"");
}

std::string JsonNumber(const PackedNumber& number) {
  if (!number.is_variable) return NumberText(number.value);
  return "{\"variable\": " + NumberText(number.value) + "}";
}

std::string JsonNumbers(const std::vector<PackedNumber>& numbers) {
  std::string text = "[";
  for (size_t i = 0; i < numbers.size(); ++i) text.append(i == 0 ? "" : ", ").append(JsonNumber(numbers[i]));
  return text.append("]");
}

std::string JsonCommand(const ScenarioCommand& c) {
  std::string json = "{\"offset\": " + std::to_string(c.offset) + ", \"size\": " + std::to_string(c.size) +
                     ", \"command\": " + JsonString(ScenarioCommandName(c.kind));
  const auto code = static_cast<uint8_t>(c.command);
  json.append(", \"code\": ")
      .append(std::to_string(c.value_is_variable && c.kind == ScenarioCommandKind::kCalculation ? VariableForm(code) : code));
  if (c.form != 0) json.append(", \"form\": ").append(std::to_string(c.form));
  if (c.kind == ScenarioCommandKind::kConditionalJump) {
    json.append(", \"condition\": ").append(JsonString(ConditionText(c.condition)));
    json.append(", \"condition_code\": ")
        .append(std::to_string(c.value_is_variable ? VariableForm(c.condition) : c.condition));
  }
  if (c.kind == ScenarioCommandKind::kCalculation || c.kind == ScenarioCommandKind::kConditionalJump) {
    json.append(", \"value_is_variable\": ").append(c.value_is_variable ? "true" : "false");
  }
  if (c.kind == ScenarioCommandKind::kShowPicture || c.kind == ScenarioCommandKind::kPictureList) {
    json.append(", \"picture\": ")
        .append(c.picture.is_slot ? "{\"slot\": " + JsonNumber(c.picture.slot) + "}"
                                  : "{\"name\": " + JsonString(Utf8(c.picture.name)) + "}");
  }
  switch (c.kind) {
    case ScenarioCommandKind::kFramePicture:
    case ScenarioCommandKind::kMusic:
    case ScenarioCommandKind::kSoundEffect:
    case ScenarioCommandKind::kSetText:
    case ScenarioCommandKind::kText:
    case ScenarioCommandKind::kSpeakerName:
      json.append(", \"text\": ").append(JsonString(Utf8(c.text)));
      break;
    default:
      break;
  }
  if (!c.numbers.empty()) json.append(", \"numbers\": ").append(JsonNumbers(c.numbers));
  if (c.kind == ScenarioCommandKind::kPictureList) {
    json.append(", \"pictures\": [");
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      const PictureListEntry& entry = c.pictures[i];
      json.append(i == 0 ? "" : ", ").append("{\"name\": ").append(JsonString(Utf8(entry.name)));
      json.append(", \"numbers\": ")
          .append(JsonNumbers(std::vector<PackedNumber>(entry.numbers.begin(), entry.numbers.end())))
          .append("}");
    }
    json.append("]");
  }
  if (c.kind == ScenarioCommandKind::kChoice) {
    json.append(", \"answers\": [");
    for (size_t i = 0; i < c.choices.size(); ++i) {
      json.append(i == 0 ? "" : ", ").append("{\"text\": ").append(JsonString(Utf8(c.choices[i])));
      json.append(", \"target\": ").append(std::to_string(c.targets.at(i))).append("}");
    }
    json.append("]");
  } else if (!c.targets.empty()) {
    json.append(", \"target\": ").append(std::to_string(c.targets.front()));
  }
  return json.append("}");
}

std::string JsonReadingLine(const ReadingLine& line) {
  std::string json = "{\"offset\": " + std::to_string(line.offset);
  switch (line.kind) {
    case ReadingLine::Kind::kText:
      json.append(", \"kind\": \"text\"");
      if (!line.speaker.empty()) json.append(", \"speaker\": ").append(JsonString(line.speaker));
      json.append(", \"text\": ").append(JsonString(line.text));
      break;
    case ReadingLine::Kind::kTitle:
      json.append(", \"kind\": \"title\", \"text\": ").append(JsonString(line.text));
      break;
    case ReadingLine::Kind::kChoice:
      json.append(", \"kind\": \"choice\", \"answers\": [");
      for (size_t i = 0; i < line.answers.size(); ++i) json.append(i == 0 ? "" : ", ").append(JsonString(line.answers[i]));
      json.append("]");
      break;
  }
  return json.append("}");
}

}  // namespace

std::string CodeOffsetText(uint64_t offset) { return Printf("0x%0*llX", offset, 4); }

std::string_view ConditionText(uint8_t condition) {
  // 0x3A tests a multi-way branch's cases, 0x47 keeps a variable that has
  // not gone below 0 after a subtraction; the others are their pairs.
  switch (condition) {
    case 0x3A: return "==";
    case 0x3B: return "!=";
    case 0x44: return "<";
    case 0x45: return "<=";
    case 0x46: return ">";
    case 0x47: return ">=";
    default: return "?";
  }
}

void WriteListing(const ScriptSource& script, size_t width, std::ostream& out) { Listing(script, width, out).Write(); }

void WriteReadingText(const ScriptSource& script, size_t width, std::ostream& out) {
  bool after_text = false;
  for (const ReadingLine& line : ReadingLines(*script.decoded)) {
    switch (line.kind) {
      case ReadingLine::Kind::kText:
        WrappedLines(line.speaker + line.text, width, 2, out);
        after_text = true;
        break;
      case ReadingLine::Kind::kTitle:
        if (after_text) out << "\n";
        WrappedLines("== " + line.text + " ==", width, 3, out);
        out << "\n";
        after_text = false;
        break;
      case ReadingLine::Kind::kChoice:
        if (after_text) out << "\n";
        for (size_t i = 0; i < line.answers.size(); ++i) {
          WrappedLines("  " + std::to_string(i + 1) + ") " + line.answers[i], width, 5, out);
        }
        out << "\n";
        after_text = false;
        break;
    }
  }
}

void WriteScriptJson(const ScriptSource& script, bool text_only, std::ostream& out) {
  const DecodedBytecode& decoded = *script.decoded;
  out << "{\"entry\": " << JsonString(script.entry_name) << ", \"code_size\": " << script.code_size
      << ", \"complete\": " << (decoded.complete ? "true" : "false");
  if (!decoded.complete) {
    out << ", \"error\": {\"command_offset\": " << decoded.error.command_offset
        << ", \"offset\": " << decoded.error.offset << ", \"what\": " << JsonString(decoded.error.what) << "}";
  }
  if (text_only) {
    out << ",\n \"lines\": [";
    const std::vector<ReadingLine> lines = ReadingLines(decoded);
    for (size_t i = 0; i < lines.size(); ++i) out << (i == 0 ? "\n  " : ",\n  ") << JsonReadingLine(lines[i]);
  } else {
    out << ",\n \"commands\": [";
    for (size_t i = 0; i < decoded.commands.size(); ++i) {
      out << (i == 0 ? "\n  " : ",\n  ") << JsonCommand(decoded.commands[i]);
    }
  }
  out << "\n ]}\n";
}

}  // namespace trh2avd::avdtool
