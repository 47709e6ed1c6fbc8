/*
 * Maps each source command byte to the function that translates it, in a 256-entry table indexed
 * by that byte. The translation loop looks up every command byte here, and a null entry is what it
 * reports as an unknown command.
 */
#include "scenario/dispatch_table.h"

#include "scenario/background_commands.h"
#include "scenario/character_commands.h"
#include "scenario/jump_variable_commands.h"
#include "scenario/music_sound_commands.h"
#include "scenario/text_choice_commands.h"
#include "scenario/variable_branch_commands.h"
#include "scenario/window_title_commands.h"

namespace trh2avd {
namespace {

std::array<CommandTranslator, 256> BuildTable() {
  // Value-initialised, so every byte not assigned below stays null.
  std::array<CommandTranslator, 256> table{};
  table[0x01] = TranslateLocalJump;
  table[0x02] = TranslateScenarioJump;
  table[0x03] = TranslateVariableFromValue;
  table[0x05] = TranslateGameOver;
  table[0x07] = TranslateWindowLayout;
  table[0x08] = TranslateNineValues;
  table[0x09] = TranslateEnding;
  table[0x0A] = TranslateTitle;
  table[0x0B] = TranslateLoopSequence;
  table[0x0C] = TranslateIgnoredPair;
  table[0x14] = TranslateAdd;
  table[0x15] = TranslateSubtractAndReset;
  table[0x16] = TranslateAssign;
  // All six bytes from 0x1E to 0x23 go to the same translator.
  for (int command = 0x1E; command <= 0x23; ++command) table[command] = TranslateTwoWayBranch;
  table[0x28] = TranslateChoice;
  table[0x29] = TranslateMultiWayBranch;
  table[0x32] = TranslateMusic;
  table[0x33] = TranslateMusicFixed;
  table[0x34] = TranslateSoundEffect;
  table[0x35] = TranslateIgnoredString;
  table[0x3C] = TranslateShowCharacters;
  table[0x3D] = TranslateShowBackgroundAgain;
  table[0x3E] = TranslateShowBackground;
  table[0x3F] = TranslateClearBackground;
  table[0xF0] = TranslateText;
  return table;
}

}  // namespace

const std::array<CommandTranslator, 256>& DispatchTable() {
  // A function-local static is built on the first call, and every later call returns the same
  // table by reference.
  static const std::array<CommandTranslator, 256> table = BuildTable();
  return table;
}

}  // namespace trh2avd
