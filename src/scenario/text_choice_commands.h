#pragma once
// Texts on the screen, with their speaker names, and choices with their
// jump tables.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateChoice(ScenarioTranslator& t);  // 0x28
void TranslateText(ScenarioTranslator& t);    // 0xF0

}  // namespace trh2avd
