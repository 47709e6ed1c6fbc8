#pragma once
// A scenario as a reader of the game sees it: titles, each speaker's name
// with the speech, texts and the answers of each choice, in order.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "avdtool/script_text.h"

namespace trh2avd::avdtool {

struct ReadingLine {
  enum class Kind { kText, kTitle, kChoice } kind;
  size_t offset;                     // code offset of its first command
  std::string speaker;               // kText: the name before it, if any
  std::string text;                  // kText, kTitle
  std::vector<std::string> answers;  // kChoice
};

// The lines in UTF-8, without the player's markers: ■ and … as the game
// has them, and no 【】 before a speech.
std::vector<ReadingLine> ReadingLines(const DecodedBytecode& decoded);

// One line each (wrapped to `width` columns, 0: no limit), a blank line
// around titles and choices.
void WriteReadingText(const ScriptSource& script, size_t width, std::ostream& out);

}  // namespace trh2avd::avdtool
