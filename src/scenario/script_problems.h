#pragma once
// What translating a script finds wrong with it, told as it is found. The
// translator prints nothing and keeps no log: whoever translates decides
// where these go (the scenario stage reports them against the script).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trh2avd {

class ScriptProblems {
 public:
  virtual ~ScriptProblems() = default;

  // An emit (`operation`: "OutByte", "OutStr"...) that took the scenario past
  // the player's buffer; told for every such emit.
  virtual void OutBufferOverflow(const char* operation) = 0;
  // A jump to a source offset where no command begins.
  virtual void JumpPointNotFound(size_t target) = 0;
  // A jump to a script (its upper-case name) that is not in the list.
  virtual void GlobalJumpFileNotFound(std::string_view name) = 0;
  // A character command with a slot count other than 1 or 2.
  virtual void BadCharacterNums(int slots) = 0;
  // A character id the player has no pictures for, with its K, P and G.
  virtual void BadCharacterId(int32_t id, int k, int p, int g) = 0;
  // A sound effect index beyond the table.
  virtual void BadSoundEffect(int index) = 0;
  // A choice command with more choices than its count can hold.
  virtual void TooManyChoices(size_t choices, size_t kept) = 0;
  // A command byte without a translator: the scenario must not be stored.
  virtual void UnknownCommand(uint8_t command) = 0;
};

}  // namespace trh2avd
