/*
 * Sorts a restored entry into scenario, picture or plain data by its name and leading bytes, and
 * checks picture and scenario headers against the entry's size. Each check returns a message
 * naming the first fault it finds, or an empty string when everything holds.
 */
#include "avdtool/entry_kind.h"

#include <cstring>

#include "common/bytes.h"
#include "image/pdt10_entry.h"
#include "scenario/scenario_format.h"

namespace trh2avd::avdtool {
namespace {

bool StartsWith(std::span<const uint8_t> data, std::string_view magic) {
  return data.size() >= magic.size() && std::memcmp(data.data(), magic.data(), magic.size()) == 0;
}

// Needs "SEEN", at least three characters, then ".TXT", with every character between a decimal
// digit: "SEEN001.TXT" passes, while "SEEN01.TXT" is one character too short.
bool IsScenarioName(std::string_view name) {
  constexpr std::string_view kPrefix = "SEEN", kSuffix = ".TXT";
  if (name.size() < kPrefix.size() + 3 + kSuffix.size()) return false;
  if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  for (const char c : name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size())) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// A scenario needs both the name and the magic; an entry with a scenario name but no magic still
// falls through to the picture test.
EntryKind ClassifyEntry(std::string_view name, std::span<const uint8_t> data) {
  if (IsScenarioName(name) && StartsWith(data, kScenarioMagic)) return EntryKind::kScenario;
  if (StartsWith(data, kPdt10Signature)) return EntryKind::kPicture;
  return EntryKind::kData;
}

std::string ReadPictureInfo(std::span<const uint8_t> data, PictureInfo& info) {
  // Resetting first means a header too short to read leaves every field at its default.
  info = {};
  if (data.size() < kPdt10HeaderSize) {
    return "picture of " + std::to_string(data.size()) + " bytes is shorter than its " +
           std::to_string(kPdt10HeaderSize) + "-byte header";
  }
  info.layout = Pdt10Layout(GetU32LE(data, kPdt10WidthOffset), GetU32LE(data, kPdt10HeightOffset));
  const uint32_t opacity_field = GetU32LE(data, kPdt10OpacityOffsetField);
  const std::string size_text = std::to_string(info.layout.FullWidth) + "x" + std::to_string(info.layout.FullHeight);
  // The opacity field must be 0 (no plane) or twice the layout's value count; any other value is
  // reported, with the size the entry would have without a plane.
  if (opacity_field != 0 && opacity_field != 2 * info.layout.count) {
    info.expected_size = info.layout.EntryLength(false);
    return "picture header of " + size_text + " has opacity field " + std::to_string(opacity_field) +
           ", neither 0 nor " + std::to_string(2 * info.layout.count) + " (2 x " + std::to_string(info.layout.count) + " values)";
  }
  // With no values both readings agree; such a picture has no opacity plane.
  info.has_opacity = opacity_field != 0;
  info.expected_size = info.layout.EntryLength(info.has_opacity);
  if (info.expected_size != data.size()) {
    return "picture header says " + size_text + (info.has_opacity ? " with" : " without") +
           " opacity plane, " + std::to_string(info.expected_size) + " bytes, but the entry holds " +
           std::to_string(data.size());
  }
  return {};
}

std::string CheckScenarioHeader(std::span<const uint8_t> data) {
  if (data.size() < kScenarioHeaderSize) {
    return "scenario of " + std::to_string(data.size()) + " bytes is shorter than its " +
           std::to_string(kScenarioHeaderSize) + "-byte header";
  }
  for (const size_t offset : kScenarioFlagOffsets) {
    // Every flag byte must hold the same fixed value; the first that differs is reported.
    if (data[offset] != kScenarioFlagValue) {
      return "scenario header byte " + std::to_string(offset) + " is " + std::to_string(data[offset]) +
             ", not " + std::to_string(kScenarioFlagValue);
    }
  }
  const uint32_t length = GetU32LE(data, kScenarioLengthOffset);
  // The size was checked to cover the header above, so this subtraction cannot wrap.
  if (length != data.size() - kScenarioHeaderSize) {
    return "scenario length field is " + std::to_string(length) + ", but " + std::to_string(data.size()) +
           " bytes less the " + std::to_string(kScenarioHeaderSize) + "-byte header are " +
           std::to_string(data.size() - kScenarioHeaderSize);
  }
  return {};
}

bool ScenarioExceedsPlayerBuffer(std::span<const uint8_t> data) { return data.size() > kOutBufferLimit; }

}  // namespace trh2avd::avdtool
