#pragma once
// A scenario's listing or its reading text as one JSON object, for scripts.

#include <ostream>

#include "avdtool/script_text.h"

namespace trh2avd::avdtool {

// Every command with its offset, size, name, code bytes and operands
// (`text_only`: the reading text's lines instead); where reading stopped.
void WriteScriptJson(const ScriptSource& script, bool text_only, std::ostream& out);

}  // namespace trh2avd::avdtool
