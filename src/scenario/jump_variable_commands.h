#pragma once
// Local jumps, jumps to other scenarios, and the fixed variable commands.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateLocalJump(ScenarioTranslator& t);          // 0x01
void TranslateScenarioJump(ScenarioTranslator& t);       // 0x02
void TranslateVariableFromValue(ScenarioTranslator& t);  // 0x03
void TranslateNineValues(ScenarioTranslator& t);         // 0x08
void TranslateLoopSequence(ScenarioTranslator& t);       // 0x0B
void TranslateIgnoredPair(ScenarioTranslator& t);        // 0x0C

}  // namespace trh2avd
