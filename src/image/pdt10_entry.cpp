/*
 * Builds the pieces of a player entry: its buffer size, its 32-byte header and its name, with the
 * buffer sized before the header and planes are written into it.
 */
#include "image/pdt10_entry.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/text.h"

namespace trh2avd {

void PrepareEntryBuffer(const Pdt10Layout& layout, std::vector<uint8_t>& entry) {
  // No clearing: the reductions write every value of both planes, and the
  // header is written whole.
  entry.resize(layout.EntryLength(true));
}

void WritePdt10Header(const Pdt10Layout& layout, bool has_opacity, std::span<uint8_t> entry) {
  // Zeroed first so that the bytes no field covers (5 to 11 and 20 to 27) are 0.
  std::fill(entry.begin(), entry.begin() + kPdt10HeaderSize, 0);
  std::memcpy(entry.data(), kPdt10Signature.data(), kPdt10Signature.size());
  PutU32LE(entry, kPdt10WidthOffset, layout.FullWidth);
  PutU32LE(entry, kPdt10HeightOffset, layout.FullHeight);
  // A 640 x 480 picture has 320 x 240 = 76800 values per plane, so this field holds 153600.
  PutU32LE(entry, kPdt10OpacityOffsetField, has_opacity ? static_cast<uint32_t>(2 * layout.count) : 0);
}

std::string PictureEntryName(std::string_view path) {
  std::string name(LastPathComponent(path));
  StripExtension(name);
  StrUpper(name);
  return name + ".PDT";
}

}  // namespace trh2avd
