#pragma once
// What an entry holds, told from its name and its restored bytes the way the
// player tells it: a scenario ("SEEN<number>.TXT" starting with "TPC32"), a
// picture (starting with "PDT10"), or data the player reads as it is.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/pdt10_entry.h"

namespace trh2avd::avdtool {

enum class EntryKind { kScenario, kPicture, kData };

EntryKind ClassifyEntry(std::string_view name, std::span<const uint8_t> data);

// A picture entry's header, with the sizes it implies.
struct PictureInfo {
  Pdt10Layout layout{0, 0};   // the full and half sizes the header gives
  bool has_opacity = false;
  uint64_t expected_size = 0;  // header and planes
};

// Reads the header of a picture entry and checks it against the entry's
// size. Empty when the header and the size agree; else what is wrong, and
// `info` holds what could be read.
std::string ReadPictureInfo(std::span<const uint8_t> data, PictureInfo& info);

// Empty when a picture header's sides are ones a player can hold; else the
// fault. Needs only the header, so it can be told before the entry is
// restored.
std::string CheckPictureSides(const PictureInfo& info);

// Checks a scenario's header: its length field is its size less the header.
// Empty when it holds.
std::string CheckScenarioHeader(std::span<const uint8_t> data);

// True when a scenario is larger than the player's scenario buffer.
bool ScenarioExceedsPlayerBuffer(std::span<const uint8_t> data);

}  // namespace trh2avd::avdtool
