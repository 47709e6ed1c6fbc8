#pragma once
// The stored scenario ("SEEN%03d.TXT"): a fixed header, then the player's
// bytecode. The emitter writes these fields, avdtool checks them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trh2avd {

inline constexpr size_t kScenarioHeaderSize = 99;
inline constexpr std::string_view kScenarioMagic = "TPC32";  // at offset 0
// Fixed bytes of value kScenarioFlagValue; the player reads them as they are.
inline constexpr std::array<size_t, 4> kScenarioFlagOffsets = {40, 80, 85, 90};
inline constexpr uint8_t kScenarioFlagValue = 0x01;
inline constexpr size_t kScenarioLengthOffset = 95;  // u32 LE: size less the header
// The player's scenario buffer; a scenario that grows beyond it is reported
// (and still stored whole).
inline constexpr size_t kOutBufferLimit = 65536;
// A choice command's count is one byte, and so is the count of the
// pictures a character command shows.
inline constexpr size_t kMaxChoices = 255;
inline constexpr int kMaxCharacterPictures = 255;

// The header with its length field still 0.
constexpr std::array<uint8_t, kScenarioHeaderSize> ScenarioHeaderTemplate() {
  std::array<uint8_t, kScenarioHeaderSize> header{};
  for (size_t i = 0; i < kScenarioMagic.size(); ++i) header[i] = static_cast<uint8_t>(kScenarioMagic[i]);
  for (const size_t offset : kScenarioFlagOffsets) header[offset] = kScenarioFlagValue;
  return header;
}

}  // namespace trh2avd
