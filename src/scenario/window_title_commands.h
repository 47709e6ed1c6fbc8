#pragma once
// Fixed sequences: the game-over jump, the window layouts, the ending jump
// and chapter titles.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateGameOver(ScenarioTranslator& translator);     // 0x05
void TranslateWindowLayout(ScenarioTranslator& translator); // 0x07
void TranslateEnding(ScenarioTranslator& translator);       // 0x09
void TranslateTitle(ScenarioTranslator& translator);        // 0x0A

}  // namespace trh2avd
