/*
 * Reads a scenario's bytecode once and turns each problem into a finding. An unreadable stretch
 * and jumps to no command are faults, while pictures and scenarios that are named but absent from
 * the archive are warnings. Commands that name a picture go through a local lambda that appends
 * ".PDT" and asks `has_entry`, and fixed scenario jumps are checked by their SEEN file name.
 * Missing names collect in MissingNames, keyed by entry name, and are reported last, one warning
 * each with its first offset and a count.
 */
#include "avdtool/scenario_check.h"

#include <cstdio>
#include <map>

#include "avdtool/script_text.h"
#include "scenario/bytecode_reader.h"

namespace trh2avd::avdtool {
namespace {

// Names that stand for no picture: the background commands' "NO" and the
// show command's "*".
constexpr std::string_view kNoPicture = "NO";
constexpr std::string_view kNoPictureShown = "*";

// Pads to at least three digits, so 3 gives "SEEN003.TXT".
std::string ScenarioName(int32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "SEEN%03d.TXT", static_cast<int>(number));
  return name;
}

// What one scenario names and the archive lacks: the first place and how
// often, by entry name.
struct Missing {
  std::string what;  // "picture BG_01" or "scenario 3"
  // Code offset of the command that first named the entry.
  size_t first_offset;
  // Starts at 0 and is raised by Note on every mention, the first included.
  size_t count;
};

class MissingNames {
 public:
  // try_emplace keeps the first `what` and offset for an entry already seen, so later calls only
  // raise its count. order_ gets the entry once, when it is first added.
  void Note(const std::string& entry, std::string what, size_t offset) {
    auto [found, added] = missing_.try_emplace(entry, Missing{std::move(what), offset, 0});
    ++found->second.count;
    if (added) order_.push_back(entry);
  }
  // Walks order_ rather than the map, so warnings follow the code and not the alphabet. Every one
  // is a warning, and a count of 1 adds no count suffix.
  void Report(std::vector<ScenarioFinding>& findings) const {
    for (const std::string& entry : order_) {
      const Missing& missing = missing_.at(entry);
      std::string text = "at " + CodeOffsetText(missing.first_offset) + ": " + missing.what + " is not in the archive (no " +
                         entry + ")";
      if (missing.count > 1) text += ", named " + std::to_string(missing.count) + " times";
      findings.push_back({false, text});
    }
  }

 private:
  // Keyed by entry name, e.g. "BG_01.PDT".
  std::map<std::string, Missing> missing_;
  std::vector<std::string> order_;  // in order of first mention
};

}  // namespace

std::vector<ScenarioFinding> CheckScenarioCode(std::span<const uint8_t> code,
                                               const std::function<bool(std::string_view)>& has_entry) {
  std::vector<ScenarioFinding> findings;
  // Reading stops at the first unreadable command, but decoded.commands still holds the commands
  // before it, so the checks below run on those.
  const DecodedBytecode decoded = ReadBytecode(code);
  if (!decoded.complete) {
    std::string text = "at " + CodeOffsetText(decoded.error.offset);
    // The two offsets differ when the bad byte lies inside a command, e.g. an operand at 0x0105 of
    // a command at 0x0100; then both are named.
    if (decoded.error.offset != decoded.error.command_offset) {
      text += " (in the command at " + CodeOffsetText(decoded.error.command_offset) + ")";
    }
    findings.push_back({true, text + ": the bytecode is unreadable: " + decoded.error.what});
  }
  // `inside` is SIZE_MAX when the target falls in no command that was read. It then lies past the
  // code's end if every byte was read, and otherwise in the unread tail.
  for (const StrayJump& jump : FindStrayJumps(decoded.commands, code.size())) {
    std::string text = "at " + CodeOffsetText(jump.command_offset) + ": a jump to " + CodeOffsetText(jump.target);
    if (jump.inside != SIZE_MAX) {
      text += ", inside the command at " + CodeOffsetText(jump.inside);
    } else if (decoded.complete) {
      text += ", past the end of the code at " + CodeOffsetText(code.size());
    } else {
      text += ", in the part that cannot be read";
    }
    findings.push_back({true, text});
  }

  MissingNames missing;
  // The no-picture names and an empty name are skipped; any other name is looked up as NAME.PDT,
  // e.g. BG_01 becomes BG_01.PDT.
  auto picture = [&](std::string_view name, size_t offset) {
    if (name == kNoPicture || name == kNoPictureShown || name.empty()) return;
    std::string entry(name);
    entry += ".PDT";
    if (!has_entry(entry)) missing.Note(entry, "picture " + std::string(name), offset);
  };
  for (const ScenarioCommand& c : decoded.commands) {
    switch (c.kind) {
      case ScenarioCommandKind::kSetText:
        // Only a set-text into the picture slot names a picture; other slots hold plain text.
        if (!c.numbers.empty() && c.numbers[0] == PackedNumber{kPictureSlot, false}) picture(c.text, c.offset);
        break;
      case ScenarioCommandKind::kShowPicture:
        // A picture chosen by slot number has no name to look up.
        if (!c.picture.is_slot) picture(c.picture.name, c.offset);
        break;
      case ScenarioCommandKind::kPictureList:
        for (const PictureListEntry& entry : c.pictures) picture(entry.name, c.offset);
        break;
      case ScenarioCommandKind::kFramePicture:
        picture(c.text, c.offset);
        break;
      case ScenarioCommandKind::kScenarioJump: {
        const PackedNumber number = c.numbers.at(0);
        // A scenario chosen by a variable's value is known only at run time, so it is not checked.
        if (number.is_variable) break;
        // Zero or below gets its own warning and is not looked up as an entry.
        if (number.value <= 0) {
          findings.push_back({false, "at " + CodeOffsetText(c.offset) + ": a jump to scenario " + std::to_string(number.value) +
                                         ", which is none (the converter did not find its script)"});
        } else if (!has_entry(ScenarioName(number.value))) {
          missing.Note(ScenarioName(number.value), "scenario " + std::to_string(number.value), c.offset);
        }
        break;
      }
      default:
        break;
    }
  }
  // Missing-name warnings come after every fault and every zero-scenario warning.
  missing.Report(findings);
  return findings;
}

}  // namespace trh2avd::avdtool
