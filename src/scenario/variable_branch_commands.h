#pragma once
// Arithmetic on one variable, and branches on a comparison or a value.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateAdd(ScenarioTranslator& translator);               // 0x14
void TranslateSubtractAndReset(ScenarioTranslator& translator);  // 0x15
void TranslateAssign(ScenarioTranslator& translator);            // 0x16
void TranslateTwoWayBranch(ScenarioTranslator& translator);      // 0x1E-0x23
void TranslateMultiWayBranch(ScenarioTranslator& translator);    // 0x29

}  // namespace trh2avd
