#pragma once
// Shows one or two characters: each identifier names the character's face
// (F) and body (B) pictures, placed in the slot's column.

#include <string>

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateShowCharacters(ScenarioTranslator& translator);  // 0x3C

// The pictures one identifier names. A slot may have no F picture, no B
// picture, or (for an identifier without a character) neither.
struct CharacterPictures {
  bool known = false;  // the identifier names a character at all
  bool unusual = false;  // P's tens digit is beyond the character's rules
  // The identifier's digits as the picture rules name them: K the
  // character (id / 10000), P the pose (its next two digits), G the body
  // base (its last two digits, times 10).
  int K = 0, P = 0, G = 0;
  std::string F;  // the face picture's name; empty when there is none
  std::string B;  // the body picture's name; empty when there is none
};

CharacterPictures CharacterPicturesFor(int32_t id);

}  // namespace trh2avd
