// Any bytes as a scenario's bytecode, read twice: the same commands and the
// same stop both times; the commands tile the bytes from the first to the
// stop (or the end) without gaps; every text lies inside the input; and
// the listing, the reading text, the JSON and verify's walk take whatever
// was read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string_view>

#include "avdtool/scenario_check.h"
#include "avdtool/script_json.h"
#include "avdtool/script_listing.h"
#include "avdtool/script_reading.h"
#include "fuzz_checks.h"
#include "scenario/bytecode_reader.h"

using namespace trh2avd;

namespace {

// An empty view passes wherever it points. Any other text must start inside the code and end
// strictly before its last byte, so a text that runs up to the end of the input fails.
bool Inside(std::string_view text, std::span<const uint8_t> code) {
  const auto* begin = reinterpret_cast<const char*>(code.data());
  return text.empty() || (text.data() >= begin && text.data() + text.size() < begin + code.size());
}

// Picture lists are compared only by their length, not by their entries.
bool SameCommand(const ScenarioCommand& a, const ScenarioCommand& b) {
  return a.offset == b.offset && a.size == b.size && a.kind == b.kind && a.command == b.command && a.form == b.form &&
         a.value_is_variable == b.value_is_variable && a.condition == b.condition && a.numbers == b.numbers &&
         a.text == b.text && a.choices == b.choices && a.targets == b.targets && a.pictures.size() == b.pictures.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> code(data, size);
  // Reading the same bytes twice checks that the reader keeps no state between calls.
  const DecodedBytecode first = ReadBytecode(code);
  const DecodedBytecode second = ReadBytecode(code);

  fuzz::Require(first.complete == second.complete && first.commands.size() == second.commands.size());
  fuzz::Require(first.error.offset == second.error.offset && first.error.what == second.error.what);
  // next is the offset where the following command must start. It ends as the end of the last
  // command read.
  size_t next = 0;
  for (size_t i = 0; i < first.commands.size(); ++i) {
    const ScenarioCommand& command = first.commands[i];
    fuzz::Require(SameCommand(command, second.commands[i]));
    // Each command must begin where the previous one ended and must consume at least one byte, so
    // the reader always moves forward.
    fuzz::Require(command.offset == next && command.size > 0);
    next = command.offset + command.size;
    fuzz::Require(Inside(command.text, code) && Inside(command.picture.name, code));
    for (const std::string_view choice : command.choices) fuzz::Require(Inside(choice, code));
    for (const PictureListEntry& entry : command.pictures) fuzz::Require(Inside(entry.name, code));
    if (command.kind == ScenarioCommandKind::kChoice) fuzz::Require(command.choices.size() == command.targets.size());
  }
  // A complete read covers every byte. A stopped read blames the command at next, with an error
  // offset between that command and the end of the input.
  if (first.complete) {
    fuzz::Require(next == code.size());
  } else {
    fuzz::Require(first.error.command_offset == next && !first.error.what.empty());
    fuzz::Require(first.error.offset >= next && first.error.offset <= code.size());
  }
  // A stray jump never targets the end of the code. Its inside is either SIZE_MAX or a position
  // before both the target and the end of the code.
  for (const StrayJump& jump : FindStrayJumps(first.commands, code.size())) {
    fuzz::Require(jump.target != code.size());
    fuzz::Require(jump.inside == SIZE_MAX || (jump.inside < jump.target && jump.inside < code.size()));
  }

  // The name is fixed because only the decoded commands and the code's size vary from input to
  // input.
  const avdtool::ScriptSource source{"SEEN001.TXT", code.size(), &first};
  std::ostringstream out;
  avdtool::WriteListing(source, 80, out);
  avdtool::WriteReadingText(source, 40, out);
  avdtool::WriteScriptJson(source, false, out);
  avdtool::WriteScriptJson(source, true, out);
  // The lookup treats names of even length as present, so the check sees both cases from arbitrary
  // input. A read that stopped early must lead the findings with a fault.
  const auto findings = avdtool::CheckScenarioCode(code, [](std::string_view name) { return name.size() % 2 == 0; });
  fuzz::Require(first.complete || (!findings.empty() && findings.front().is_fault));
  return 0;
}
