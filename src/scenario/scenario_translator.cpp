#include "scenario/scenario_translator.h"

#include <algorithm>

#include "scenario/dispatch_table.h"

namespace trh2avd {

ScenarioTranslator::ScenarioTranslator(ScriptProblems& problems) : problems_(problems), emitter_(problems) {}

int32_t ScenarioTranslator::ScenarioNumber(std::string_view name) const {
  for (size_t i = 0; i < ScenarioFileList.size(); ++i) {
    if (ScenarioFileList[i] == name) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

TranslationResult ScenarioTranslator::TranslateScenario(std::span<const uint8_t> script) {
  reader_.Begin(script);
  emitter_.ResetOutput();
  CommandMap.clear();
  TranslationResult result;
  const auto& dispatch = DispatchTable();
  while (!reader_.AtScriptEnd()) {
    const size_t offset = reader_.Position();
    CommandMap.push_back({offset, emitter_.OutLen()});
    const uint8_t command = reader_.ReadCommandByte();
    if (CommandTranslator translate = dispatch[command]) {
      translate(*this);
      continue;
    }
    // No length field tells how far to skip: the next byte is read as a
    // command, and every further unknown byte is reported too.
    if (!result.unknown_command) result = {true, offset, command};
    problems_.UnknownCommand(command);
  }
  ResolveJumps();
  emitter_.FinishHeader();
  return result;
}

void ScenarioTranslator::ResolveJumps() {
  const int32_t end_of_code = emitter_.CodeOffset();
  for (const JumpFixup& jump : emitter_.Fixups()) {
    // Source offsets in CommandMap only grow, so the first record with the
    // target offset is found by binary search.
    const auto record = std::lower_bound(
        CommandMap.begin(), CommandMap.end(), jump.target,
        [](const CommandMapRecord& r, size_t target) { return r.source_offset < target; });
    if (record != CommandMap.end() && record->source_offset == jump.target) {
      emitter_.PatchInt(jump.operand_pos, static_cast<int32_t>(record->out_pos - kScenarioHeaderSize));
    } else if (jump.target >= reader_.Length()) {
      // A branch past the last command continues at the end of the code.
      emitter_.PatchInt(jump.operand_pos, end_of_code);
    } else {
      problems_.JumpPointNotFound(jump.target);
    }
  }
}

}  // namespace trh2avd
