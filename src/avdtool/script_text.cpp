#include "avdtool/script_text.h"

#include <cstdio>
#include <span>

#include "avdtool/display_text.h"

namespace trh2avd::avdtool {

std::string ShownText(std::string_view cp932) {
  return Cp932ToUtf8(std::span(reinterpret_cast<const uint8_t*>(cp932.data()), cp932.size()));
}

std::string CodeOffsetText(uint64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(offset));
  return text;
}

std::string_view ConditionText(uint8_t condition) {
  // 0x3A tests a multi-way branch's cases, 0x47 keeps a variable that has
  // not gone below 0 after a subtraction; the others are their pairs.
  switch (condition) {
    case 0x3A: return "==";
    case 0x3B: return "!=";
    case 0x44: return "<";
    case 0x45: return "<=";
    case 0x46: return ">";
    case 0x47: return ">=";
    default: return "?";
  }
}

PackedNumber NumberAt(const ScenarioCommand& command, size_t index) {
  return index < command.numbers.size() ? command.numbers[index] : PackedNumber{};
}

}  // namespace trh2avd::avdtool
