#pragma once
// Local jumps, jumps to other scenarios, and the fixed variable commands.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateLocalJump(ScenarioTranslator& translator);          // 0x01
void TranslateScenarioJump(ScenarioTranslator& translator);       // 0x02
void TranslateVariableFromValue(ScenarioTranslator& translator);  // 0x03
void TranslateNineValues(ScenarioTranslator& translator);         // 0x08
void TranslateLoopSequence(ScenarioTranslator& translator);       // 0x0B
void TranslateIgnoredPair(ScenarioTranslator& translator);        // 0x0C

}  // namespace trh2avd
