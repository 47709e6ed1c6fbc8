#pragma once
// Background pictures: a new picture, the same picture again, and none.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateShowBackgroundAgain(ScenarioTranslator& translator);  // 0x3D
void TranslateShowBackground(ScenarioTranslator& translator);       // 0x3E
void TranslateClearBackground(ScenarioTranslator& translator);      // 0x3F

}  // namespace trh2avd
