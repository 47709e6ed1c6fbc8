// Any bytes as a CG picture, decoded, halved into a PDT10 entry and given
// the map picture's tile step, as the converter does with a CG file: every
// step stays inside its buffers, the opacity plane is kept exactly when some
// value is below opaque, and the header tells the picture's size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "fuzz_checks.h"
#include "image/moe_decoder.h"
#include "image/pdt10_entry.h"
#include "stages/cg_conversion.h"

using namespace trh2avd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (fuzz::ClaimedMoePixels(file) > fuzz::kFuzzPixelCap) return -1;
  static Picture picture;
  static std::vector<uint8_t> entry;
  if (DecodeMoeData(file, picture) != DecodeStatus::kOk) return 0;
  fuzz::Require(picture.pixels.size() == size_t{picture.Width} * picture.Height * 3);

  const Pdt10Layout layout(picture.Width, picture.Height);
  PrepareEntryBuffer(layout, entry);
  fuzz::Require(entry.size() == layout.EntryLength(true));
  const bool has_opacity = ReduceCgPicture(picture, layout, entry);
  const auto opacity_plane = std::span(entry).subspan(layout.OpacityPlaneOffset(), layout.count);
  const bool below_opaque = std::any_of(opacity_plane.begin(), opacity_plane.end(), [](uint8_t a) { return a != 255; });
  fuzz::Require(has_opacity == below_opaque);

  const bool stepped = ApplyMapTileStep(layout, entry);
  fuzz::Require(stepped == (layout.half_width >= 12 && layout.half_height >= 66));
  WritePdt10Header(layout, has_opacity, entry);
  fuzz::Require(entry.size() == layout.EntryLength(true));
  fuzz::Require(GetU32LE(entry, kPdt10WidthOffset) == picture.Width);
  fuzz::Require(GetU32LE(entry, kPdt10HeightOffset) == picture.Height);
  return 0;
}
