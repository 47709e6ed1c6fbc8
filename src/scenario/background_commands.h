#pragma once
// Background pictures: a new picture, the same picture again, and none.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateShowBackgroundAgain(ScenarioTranslator& t);  // 0x3D
void TranslateShowBackground(ScenarioTranslator& t);       // 0x3E
void TranslateClearBackground(ScenarioTranslator& t);      // 0x3F

}  // namespace trh2avd
