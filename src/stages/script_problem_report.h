#pragma once
// The scenario stage's ScriptProblems: each goes to the problem log against
// the script in translation, with the message the converter always printed.

#include <string>
#include <string_view>

#include "reporting/problem_log.h"
#include "scenario/script_problems.h"

namespace trh2avd {

class ScriptProblemReport : public ScriptProblems {
 public:
  explicit ScriptProblemReport(ProblemLog& problems) : problems_(problems) {}

  // The script the next problems concern.
  void SetScript(std::string_view script_path) { script_path_.assign(script_path); }

  void OutBufferOverflow(const char* operation) override;
  void JumpPointNotFound(size_t target) override;
  void GlobalJumpFileNotFound(std::string_view name) override;
  void BadCharacterNums(int slots) override;
  void BadCharacterId(int32_t id, int k, int p, int g) override;
  void BadSoundEffect(int index) override;
  void TooManyChoices(size_t choices, size_t kept) override;
  // Also prints the failure line after each unknown byte, as the converter
  // always has.
  void UnknownCommand(uint8_t command) override;

 private:
  ProblemLog& problems_;
  std::string script_path_;
};

}  // namespace trh2avd
