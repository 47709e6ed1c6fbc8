#pragma once
// What `verify` checks in a scenario's bytecode: it reads from its first
// command to its last byte, every jump lands on a command, and the
// pictures and scenarios it names are in the archive.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trh2avd::avdtool {

struct ScenarioFinding {
  bool is_fault;     // else a warning: the game itself may lack what is named
  std::string text;  // names the code offset
};

// `has_entry` tells whether the archive holds an entry of that name. A
// picture or scenario missing several times is one warning with a count.
std::vector<ScenarioFinding> CheckScenarioCode(std::span<const uint8_t> code,
                                               const std::function<bool(std::string_view)>& has_entry);

}  // namespace trh2avd::avdtool
