#pragma once
// What avdtool's views of a scenario share: the scenario as read, and how
// its texts, offsets and conditions are shown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/bytecode_reader.h"

namespace trh2avd::avdtool {

struct ScriptSource {
  std::string_view entry_name;     // as shown: printable ASCII
  size_t code_size = 0;            // bytes of bytecode
  const DecodedBytecode* decoded;  // read from those bytes
};

// The text slot that the background commands fill with a picture's name;
// the other slots hold titles.
inline constexpr int32_t kPictureSlot = 1;

// A text of the scenario (CP932) in UTF-8.
std::string ShownText(std::string_view cp932);

// A code offset as listings and messages show it: "0x00F6".
std::string CodeOffsetText(uint64_t offset);

// The relation a condition byte (in its constant form) tests, as the
// translators use it: "==", "!=", "<", "<=", ">", ">=".
std::string_view ConditionText(uint8_t condition);

// The command's `index`-th number; 0 when it has fewer.
PackedNumber NumberAt(const ScenarioCommand& command, size_t index);

}  // namespace trh2avd::avdtool
