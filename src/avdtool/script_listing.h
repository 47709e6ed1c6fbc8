#pragma once
// A scenario's commands as a person reads them: the listing (one command a
// line, its offset, name and operands), the text alone as a reader of the
// game sees it, and both as JSON for scripts. Texts are shown in UTF-8.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "scenario/bytecode_reader.h"

namespace trh2avd::avdtool {

// What a listing shows, besides the commands.
struct ScriptSource {
  std::string_view entry_name;
  size_t code_size = 0;             // bytes of bytecode
  const DecodedBytecode* decoded;   // read from those bytes
};

// Offsets and jump targets are code offsets in hex. Lines fit `width`
// columns (0: no limit); a long text or a list goes on in lines indented
// under the operands. A stop before the end is the last line.
void WriteListing(const ScriptSource& script, size_t width, std::ostream& out);

// The texts, speakers' names, titles and choices in order, one to a line
// (wrapped to `width`), without the player's markers.
void WriteReadingText(const ScriptSource& script, size_t width, std::ostream& out);

// The listing as one JSON object: every command with its offset, size,
// name and operands (`text_only`: the reading text's lines instead).
void WriteScriptJson(const ScriptSource& script, bool text_only, std::ostream& out);

// A code offset as listings and messages show it: "0x00F6".
std::string CodeOffsetText(uint64_t offset);

// The relation a condition byte (in its constant form) tests, as the
// translators use it: "==", "!=", "<", "<=", ">", ">=".
std::string_view ConditionText(uint8_t condition);

}  // namespace trh2avd::avdtool
