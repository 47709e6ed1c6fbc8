#pragma once
// Texts on the screen, with their speaker names, and choices with their
// jump tables.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateChoice(ScenarioTranslator& translator);  // 0x28
void TranslateText(ScenarioTranslator& translator);    // 0xF0

}  // namespace trh2avd
