/*
 * Forwards each ScriptProblems callback to the problem log as one entry of its own kind, filed
 * against the script path SetScript last set, with the callback's values passed on as that entry's
 * details. SetScript must come before a script's translation, or its problems are filed against
 * the previous script.
 */
#include "stages/script_problem_report.h"

#include "common/cp932_text.h"

namespace trh2avd {

void ScriptProblemReport::OutBufferOverflow(const char* operation) {
  problems_.Report(ProblemKind::kOutBufferOverflow, script_path_, operation);
}

void ScriptProblemReport::JumpPointNotFound(size_t target) {
  problems_.Report(ProblemKind::kJumpPointNotFound, script_path_, target);
}

void ScriptProblemReport::GlobalJumpFileNotFound(std::string_view name) {
  // The view is copied into a std::string first, because a string_view need not end in a null and
  // the log is given a C string.
  problems_.Report(ProblemKind::kGlobalJumpFileNotFound, script_path_, std::string(name).c_str());
}

void ScriptProblemReport::BadCharacterNums(int slots) {
  problems_.Report(ProblemKind::kBadCharacterNums, script_path_, slots);
}

void ScriptProblemReport::BadCharacterId(int32_t id, int k, int p, int g) {
  problems_.Report(ProblemKind::kBadCharacterId, script_path_, id, k, p, g);
}

void ScriptProblemReport::BadSoundEffect(int index) {
  problems_.Report(ProblemKind::kBadSoundEffect, script_path_, index);
}

void ScriptProblemReport::TooManyChoices(size_t choices, size_t kept) {
  problems_.Report(ProblemKind::kTooManyChoices, script_path_, choices, kept);
}

void ScriptProblemReport::UnknownCommand(uint8_t command) {
  problems_.Report(ProblemKind::kUnknownCommand, script_path_, unsigned{command});
  problems_.Output().Write(kConversionFailedLine);
}

}  // namespace trh2avd
