#pragma once
// Background music and sound effects, named without extension.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateMusic(ScenarioTranslator& t);          // 0x32
void TranslateMusicFixed(ScenarioTranslator& t);     // 0x33
void TranslateSoundEffect(ScenarioTranslator& t);    // 0x34
void TranslateIgnoredString(ScenarioTranslator& t);  // 0x35

}  // namespace trh2avd
