#pragma once
// Translates one script: walks its commands, hands each to the translator
// for its command byte, notes where every command's output begins, and at
// the end resolves the jumps and fills in the header's length.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/bytecode_emitter.h"
#include "scenario/script_problems.h"
#include "scenario/script_reader.h"

namespace trh2avd {

struct CommandMapRecord {
  size_t source_offset;  // of the command byte
  size_t out_pos;        // OutLen when the command's translation began
};

// What became of a script.
struct TranslationResult {
  bool unknown_command = false;  // a command byte without a translator was met
  size_t unknown_offset = 0;     // where the first such byte stands
  uint8_t unknown_byte = 0;
};

class ScenarioTranslator {
 public:
  explicit ScenarioTranslator(ScriptProblems& problems);

  // Names of the scripts by scenario number (index 0 is number 1), for the
  // jumps to another scenario; given once, before the first script.
  void SetScenarioFileList(std::vector<std::string> names) { ScenarioFileList = std::move(names); }
  const std::vector<std::string>& ScenarioFileNames() const { return ScenarioFileList; }
  // The number of the scenario of that (upper-case) name; 0 when there is none.
  int32_t ScenarioNumber(std::string_view name) const;

  // Translates `script`; the scenario is Output() until the next call.
  // After an unknown command the walk goes on, telling every further
  // unknown byte, but the scenario must not be stored.
  TranslationResult TranslateScenario(std::span<const uint8_t> script);
  std::span<const uint8_t> Output() const { return emitter_.Output(); }

  // What the command translators work with.
  ScriptReader& Script() { return reader_; }
  BytecodeEmitter& Code() { return emitter_; }
  // Where the problems of the script in translation are told.
  ScriptProblems& Problems() { return problems_; }
  // Working areas kept from script to script, so translating allocates
  // only while they grow.
  std::string& TextBuffer() { return text_buffer_; }
  std::vector<size_t>& ChoiceTargets() { return choice_targets_; }

 private:
  void ResolveJumps();

  ScriptProblems& problems_;
  ScriptReader reader_;
  BytecodeEmitter emitter_;
  std::vector<std::string> ScenarioFileList;
  std::vector<CommandMapRecord> CommandMap;
  std::string text_buffer_;
  std::vector<size_t> choice_targets_;
};

using CommandTranslator = void (*)(ScenarioTranslator&);

}  // namespace trh2avd
