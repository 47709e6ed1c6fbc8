#pragma once
// A scenario's listing: one command a line, with its code offset, its name
// and its operands; texts in UTF-8.

#include <cstddef>
#include <ostream>

#include "avdtool/script_text.h"

namespace trh2avd::avdtool {

// Offsets and jump targets are code offsets in hex; a target that is no
// command's start is marked. Lines fit `width` columns (0: no limit); a
// long text goes on in lines indented under the operands, and a picture
// list or a choice has a line per picture or answer. A stop before the end
// is the last line.
void WriteListing(const ScriptSource& script, size_t width, std::ostream& out);

}  // namespace trh2avd::avdtool
