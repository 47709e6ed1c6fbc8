#pragma once
// Arithmetic on one variable, and branches on a comparison or a value.

#include "scenario/scenario_translator.h"

namespace trh2avd {

void TranslateAdd(ScenarioTranslator& t);               // 0x14
void TranslateSubtractAndReset(ScenarioTranslator& t);  // 0x15
void TranslateAssign(ScenarioTranslator& t);            // 0x16
void TranslateTwoWayBranch(ScenarioTranslator& t);      // 0x1E-0x23
void TranslateMultiWayBranch(ScenarioTranslator& t);    // 0x29

}  // namespace trh2avd
