#pragma once
// Background music and sound effects, named without extension.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateMusic(ScenarioTranslator& translator);          // 0x32
void TranslateMusicFixed(ScenarioTranslator& translator);     // 0x33
void TranslateSoundEffect(ScenarioTranslator& translator);    // 0x34
void TranslateIgnoredString(ScenarioTranslator& translator);  // 0x35

}  // namespace trh2avd
