#pragma once
// Translates one script: walks its commands, hands each to the translator
// for its command byte, notes where every command's output begins, and at
// the end resolves the jumps and fills in the header's length.

#include <cstddef>
#include <string>
#include <vector>

#include "scenario/bytecode_emitter.h"

namespace trh2avd {

struct CommandMapRecord {
  size_t SourceOffset;  // of the command byte
  size_t OutPos;        // OutLen when the command's translation began
};

class ScenarioTranslator : public BytecodeEmitter {
 public:
  explicit ScenarioTranslator(Console& console);

  // Translates the script in InBuffer; the result is Output().
  void TranslateScenario();

  // Names of the scripts by scenario number (index 0 is number 1), for
  // jumps to another scenario.
  std::vector<std::string> ScenarioFileList;
  // Set by the first command byte without a translator; never cleared.
  bool ConversionFailed = false;

  // Working areas of the command translators, kept from script to script.
  std::string TextBuffer;
  std::vector<size_t> ChoiceTargets;

 private:
  void ResolveJumps(size_t length);

  std::vector<CommandMapRecord> CommandMap;
};

using CommandTranslator = void (*)(ScenarioTranslator&);

}  // namespace trh2avd
