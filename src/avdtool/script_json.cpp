/*
 * Writes a decoded scenario as one JSON object, built by hand from strings. A header gives the
 * entry, the code size and whether reading finished, and is followed by either every command or
 * the reading lines, one per output line. JsonString quotes and escapes text, and JsonNumber
 * writes a variable's value as an object. JsonCommand adds only the keys that the command's kind
 * uses.
 */
#include "avdtool/script_json.h"

#include <cstdio>
#include <string>
#include <vector>

#include "avdtool/script_reading.h"

namespace trh2avd::avdtool {
namespace {

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      quoted.append("\\").push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned{byte});
      quoted.append(escaped);
    } else {
      quoted.push_back(c);
    }
  }
  return quoted.append("\"");
}

std::string JsonNumber(const PackedNumber& number) {
  // A constant is a plain number and a variable's value is {"variable": n}, so 5 and v5 stay
  // distinct.
  if (!number.is_variable) return std::to_string(number.value);
  return "{\"variable\": " + std::to_string(number.value) + "}";
}

std::string JsonNumbers(const std::vector<PackedNumber>& numbers) {
  std::string text = "[";
  for (size_t i = 0; i < numbers.size(); ++i) text.append(i == 0 ? "" : ", ").append(JsonNumber(numbers[i]));
  return text.append("]");
}

std::string JsonCommand(const ScenarioCommand& c) {
  std::string json = "{\"offset\": " + std::to_string(c.offset) + ", \"size\": " + std::to_string(c.size) +
                     ", \"command\": " + JsonString(ScenarioCommandName(c.kind));
  // For a calculation whose value is a variable, the code is reported in VariableForm instead of
  // as the raw byte; condition_code below does the same.
  const auto code = static_cast<uint8_t>(c.command);
  json.append(", \"code\": ")
      .append(std::to_string(c.value_is_variable && c.kind == ScenarioCommandKind::kCalculation ? VariableForm(code) : code));
  // A form of 0 is left out.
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
    // Picture lists carry the picture they are laid over here, beside their "pictures" array.
    json.append(", \"picture\": ")
        .append(c.picture.is_slot ? "{\"slot\": " + JsonNumber(c.picture.slot) + "}"
                                  : "{\"name\": " + JsonString(ShownText(c.picture.name)) + "}");
  }
  // Only these kinds write `text`; other kinds leave it out.
  switch (c.kind) {
    case ScenarioCommandKind::kFramePicture:
    case ScenarioCommandKind::kMusic:
    case ScenarioCommandKind::kSoundEffect:
    case ScenarioCommandKind::kSetText:
    case ScenarioCommandKind::kText:
    case ScenarioCommandKind::kSpeakerName:
      json.append(", \"text\": ").append(JsonString(ShownText(c.text)));
      break;
    default:
      break;
  }
  if (!c.numbers.empty()) json.append(", \"numbers\": ").append(JsonNumbers(c.numbers));
  if (c.kind == ScenarioCommandKind::kPictureList) {
    json.append(", \"pictures\": [");
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      const PictureListEntry& entry = c.pictures[i];
      json.append(i == 0 ? "" : ", ").append("{\"name\": ").append(JsonString(ShownText(entry.name)));
      // Each entry's numbers are copied into a vector because JsonNumbers takes one.
      json.append(", \"numbers\": ")
          .append(JsonNumbers(std::vector<PackedNumber>(entry.numbers.begin(), entry.numbers.end())))
          .append("}");
    }
    json.append("]");
  }
  if (c.kind == ScenarioCommandKind::kChoice) {
    json.append(", \"answers\": [");
    // choices and targets run in parallel; .at(i) throws if a choice has no target.
    for (size_t i = 0; i < c.choices.size(); ++i) {
      json.append(i == 0 ? "" : ", ").append("{\"text\": ").append(JsonString(ShownText(c.choices[i])));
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
      // The speaker key is left out when there is no name.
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

void WriteScriptJson(const ScriptSource& script, bool text_only, std::ostream& out) {
  const DecodedBytecode& decoded = *script.decoded;
  out << "{\"entry\": " << JsonString(script.entry_name) << ", \"code_size\": " << script.code_size
      << ", \"complete\": " << (decoded.complete ? "true" : "false");
  // The error object appears only when reading stopped early.
  if (!decoded.complete) {
    out << ", \"error\": {\"command_offset\": " << decoded.error.command_offset
        << ", \"offset\": " << decoded.error.offset << ", \"what\": " << JsonString(decoded.error.what) << "}";
  }
  if (text_only) {
    out << ",\n \"lines\": [";
    const std::vector<ReadingLine> lines = ReadingLines(decoded);
    // The first element gets a newline and indent and later ones a comma first, so there is no
    // trailing comma; an empty list closes as "[\n ]".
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
