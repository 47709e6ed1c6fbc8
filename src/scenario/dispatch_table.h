#pragma once

#include <array>

#include "scenario/scenario_translator.h"

namespace trh2avd {

// The translator of every command byte; null for bytes the script language
// does not have.
const std::array<CommandTranslator, 256>& DispatchTable();

}  // namespace trh2avd
