/*
 * Turns each .MOE picture of the CHAR folder into a half-size PDT10 entry whose opacity comes from
 * its shadow mask in SHADOW. ConvertCharacterFolder derives each picture's mask path with
 * ShadowFileName and passes both paths to ConvertCharacterImage. ConvertCharacterImage decodes the
 * picture, decodes or reuses the mask and pads a mask that is too small. ReduceCharacterPicture
 * then reduces both into entry_. mask_ and mask_path_ carry the last decoded mask over to the next
 * picture, so pictures sharing a mask decode it once.
 */
#include "stages/character_conversion.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"
#include "stages/decode_report.h"
#include "stages/each_file.h"

namespace trh2avd {
namespace {

constexpr uint8_t kOpaque = 15;

// Channel value c weighted by mask value m: c * 17m / 255, truncated.
struct WeightTable {
  // weighted[m][c] for a mask value m of 0 to 15: 17m spreads m over 0 to 255, so m = 15 keeps c,
  // m = 0 gives 0, and m = 8 turns 255 into 136.
  std::array<std::array<uint8_t, 256>, kOpaque + 1> weighted{};
  constexpr WeightTable() {
    for (uint32_t m = 0; m <= kOpaque; ++m) {
      for (uint32_t c = 0; c < 256; ++c) weighted[m][c] = static_cast<uint8_t>(c * (17 * m) / 255);
    }
  }
};
constexpr WeightTable kWeights;

}  // namespace

CharacterConverter::CharacterConverter(ProblemLog& problems, ArchiveWriter& archive, Progress* progress)
    : problems_(problems), archive_(archive), progress_(progress) {}

std::string ShadowFileName(std::string_view picture_name) {
  std::string name(picture_name);
  if (name.size() >= 5 && (name[4] == 'B' || name[4] == 'b')) {
    StripExtension(name);
  } else if (name.size() >= 6) {
    // The pair rule keeps the first six characters and lowers a sixth of 1 or 3 to 0 or 2:
    // "CHR011.MOE" and "CHR010.MOE" both give "CHR010S.SHW".
    name.resize(6);
    if (name[5] == '1') name[5] = '0';
    if (name[5] == '3') name[5] = '2';
  } else {
    StripExtension(name);  // too short for the pair rule
  }
  return name + "S.SHW";
}

void CharacterConverter::ConvertCharacterFolder(const std::string& game_folder) {
  ConvertEachListedFile({problems_, archive_, progress_}, "character pictures", game_folder + "CHAR/", "*.MOE",
                        [&](const std::string& path, size_t) {
                          ConvertCharacterImage(path, game_folder + "SHADOW/" + ShadowFileName(LastPathComponent(path)));
                          return true;
                        });
}

void CharacterConverter::ConvertCharacterImage(const std::string& picture_path, const std::string& shadow_path) {
  const DecodeStatus status =
      picture_file_.Read(picture_path) ? DecodeMoeData(picture_file_.Bytes(), picture_) : DecodeStatus::kCannotRead;
  if (progress_ != nullptr) progress_->StartFile(picture_path, picture_file_.Size());
  if (status != DecodeStatus::kOk) {
    ReportDecodeFailure(problems_, status, picture_path, picture_path, picture_file_.ReadError());
    return;
  }
  // The pictures of a pair share one mask: it is read and decoded once for
  // both. What an earlier picture padded is dropped again.
  DecodeStatus shadow_status = DecodeStatus::kOk;
  if (shadow_path == mask_path_) {
    mask_.values.resize(size_t{mask_.Width} * mask_.Height);
  } else {
    // Cleared before decoding, so a mask that fails to decode is never mistaken for a cached one;
    // the path is stored only on kOk.
    mask_path_.clear();
    shadow_status =
        shadow_file_.Read(shadow_path) ? DecodeShadowData(shadow_file_.Bytes(), mask_) : DecodeStatus::kCannotRead;
    if (progress_ != nullptr) progress_->CountBytesRead(shadow_file_.Size());
    if (shadow_status == DecodeStatus::kOk) mask_path_ = shadow_path;
  }
  // Only an unreadable mask counts as not found; a mask that reads but fails to decode is reported
  // below, against the picture.
  if (shadow_status == DecodeStatus::kCannotRead) {
    // The message the converter has always printed, ".SHW" and all; see
    // the format beside the other messages.
    problems_.Report(ProblemKind::kShadowNotFound, picture_path, shadow_path.c_str());
    // The summary names the mask as it is, not as the console line does.
    problems_.SetDetail("no shadow mask: cannot open " + shadow_path + " : " + std::strerror(shadow_file_.ReadError()));
    return;
  }
  if (shadow_status != DecodeStatus::kOk) {
    ReportDecodeFailure(problems_, shadow_status, shadow_path, picture_path, shadow_file_.ReadError());
    return;
  }
  const size_t needed = size_t{picture_.Width} * picture_.Height;
  // The mask is indexed with the picture's row length, so it needs one value per picture pixel. It
  // is padded with zeros, which the weighting turns into full transparency.
  if (mask_.values.size() < needed) {
    problems_.Report(ProblemKind::kShadowTooSmall, picture_path, shadow_path.c_str(), mask_.Width, mask_.Height,
                     picture_.Width, picture_.Height);
    mask_.values.resize(needed, 0);  // what the mask does not cover is transparent
  }

  const Pdt10Layout layout(picture_.Width, picture_.Height);
  PrepareEntryBuffer(layout, entry_);
  ReduceCharacterPicture(picture_, mask_.values, layout, entry_);
  // Always true: every character entry has an opacity plane.
  WritePdt10Header(layout, true, entry_);
  archive_.HandOverArchiveEntry(PictureEntryName(picture_path), entry_, picture_path);
}

void ReduceCharacterPicture(const Picture& picture, const std::vector<uint8_t>& mask, const Pdt10Layout& layout,
                            std::vector<uint8_t>& entry) {
  const size_t width = picture.Width;
  size_t colour_at = layout.ColourPlaneOffset();
  size_t opacity_at = layout.OpacityPlaneOffset();
  for (size_t y = 0; y < layout.half_height; ++y) {
    const uint8_t* top = picture.pixels.data() + 2 * y * width * 3;
    const uint8_t* bottom = top + width * 3;
    const uint8_t* mask_top = mask.data() + 2 * y * width;
    const uint8_t* mask_bottom = mask_top + width;
    for (size_t x = 0; x < layout.half_width; ++x, top += 6, bottom += 6, mask_top += 2, mask_bottom += 2) {
      uint32_t blue = 0, green = 0, red = 0, weight = 0;
      const std::array<std::pair<const uint8_t*, uint8_t>, 4> block = {
          std::pair{top, mask_top[0]}, {top + 3, mask_top[1]}, {bottom, mask_bottom[0]}, {bottom + 3, mask_bottom[1]}};
      for (const auto& [pixel, value] : block) {
        const uint8_t m = std::min(value, kOpaque);  // values above the format's 15 count as 15
        const auto& weighted = kWeights.weighted[m];
        blue += weighted[pixel[0]];
        green += weighted[pixel[1]];
        red += weighted[pixel[2]];
        weight += 17u * m;
      }
      // Averaged after weighting: four reds of 255 at m = 15 give 1020 / 4 = 255, packed as 255 >>
      // 3 = 31; with two of them at m = 0 the sum is 510, giving 127 and 15.
      blue /= 4, green /= 4, red /= 4;
      PutColour(entry, colour_at, static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3));
      // Opacity is the mean weight: 1020 / 4 = 255 for a fully opaque block, 510 / 4 = 127 when
      // half its pixels have m = 0.
      entry[opacity_at] = static_cast<uint8_t>(weight / 4);
      colour_at += 2;
      opacity_at += 1;
    }
  }
}

}  // namespace trh2avd
