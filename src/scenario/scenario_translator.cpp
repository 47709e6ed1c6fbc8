#include "scenario/scenario_translator.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/cp932_text.h"
#include "scenario/dispatch_table.h"

namespace trh2avd {

ScenarioTranslator::ScenarioTranslator(Console& console) : BytecodeEmitter(console) {}

void ScenarioTranslator::TranslateScenario() {
  const size_t length = InBuffer.size();
  ResetOutput();
  CommandMap.clear();
  const auto& dispatch = DispatchTable();
  while (InPos < length) {
    const uint8_t command = InBuffer[InPos];
    CommandMap.push_back({InPos, OutLen()});
    ++InPos;
    if (CommandTranslator translate = dispatch[command]) {
      translate(*this);
    } else {
      // No length field tells how far to skip: the next byte is read as a
      // command, and every further unknown byte is reported too.
      ConversionFailed = true;
      console().Print("*************** Unkown Command 0x%02X\n\n", command);
      console().Write(kConversionFailed);
    }
  }
  ResolveJumps(length);
  PutU32LE(OutBuffer, 95, static_cast<uint32_t>(CodeOffset()));
}

void ScenarioTranslator::ResolveJumps(size_t length) {
  const int32_t end_of_code = CodeOffset();
  for (const JumpFixup& jump : JumpFixups) {
    // Source offsets in CommandMap only grow, so the first record with the
    // target offset is found by binary search.
    const auto record = std::lower_bound(
        CommandMap.begin(), CommandMap.end(), jump.Target,
        [](const CommandMapRecord& r, size_t target) { return r.SourceOffset < target; });
    if (record != CommandMap.end() && record->SourceOffset == jump.Target) {
      PatchInt(jump.OperandPos, static_cast<int32_t>(record->OutPos - kScenarioHeaderSize));
    } else if (jump.Target >= length) {
      // A branch past the last command continues at the end of the code.
      PatchInt(jump.OperandPos, end_of_code);
    } else {
      console().Print("******************* Jump point (0x%04zx) not found!!!!!\n", jump.Target);
    }
  }
}

}  // namespace trh2avd
