#pragma once
// Fixed sequences: the game-over jump, the window layouts, the ending jump
// and chapter titles.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateGameOver(ScenarioTranslator& t);     // 0x05
void TranslateWindowLayout(ScenarioTranslator& t); // 0x07
void TranslateEnding(ScenarioTranslator& t);       // 0x09
void TranslateTitle(ScenarioTranslator& t);        // 0x0A

}  // namespace trh2avd
