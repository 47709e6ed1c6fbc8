/*
 * Turns each .MOE picture of a CG folder into a half-size PDT10 archive entry. ConvertCgFolder
 * walks the folder's listed .MOE files and passes each path to ConvertCgImage. ConvertCgImage
 * decodes the file into picture_ and reduces it into entry_, adding the map picture's darkened
 * tile. It then writes the header and hands entry_ to the archive. file_, picture_ and entry_ are
 * reused from picture to picture, so a converter works on one picture at a time.
 */
#include "stages/cg_conversion.h"

#include "stages/decode_report.h"
#include "stages/each_file.h"

namespace trh2avd {
namespace {

constexpr std::string_view kMapEntryName = "CIP_MAP.PDT";
constexpr size_t kTileSize = 12;
constexpr size_t kTileFirstRow = 42;

bool IsKeyColour(const uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0; }

uint8_t Darken(uint32_t value) { return static_cast<uint8_t>(value * 192 / 255); }

}  // namespace

CgConverter::CgConverter(ProblemLog& problems, ArchiveWriter& archive, Progress* progress)
    : problems_(problems), archive_(archive), progress_(progress) {}

void CgConverter::ConvertCgFolder(const std::string& game_folder, const std::string& sub_folder) {
  // An empty sub_folder means the pictures lie in the game folder itself; otherwise the sub-folder
  // gets its own trailing "/".
  const std::string folder = sub_folder.empty() ? game_folder : game_folder + sub_folder + "/";
  ConvertEachListedFile({problems_, archive_, progress_}, "CG pictures", folder, "*.MOE",
                        [&](const std::string& path, size_t) {
                          ConvertCgImage(path);
                          return true;
                        });
}

void CgConverter::ConvertCgImage(const std::string& path) {
  const DecodeStatus status = file_.Read(path) ? DecodeMoeData(file_.Bytes(), picture_) : DecodeStatus::kCannotRead;
  if (progress_ != nullptr) progress_->StartFile(path, file_.Size());
  if (status != DecodeStatus::kOk) {
    ReportDecodeFailure(problems_, status, path, path, file_.ReadError());
    return;
  }
  const Pdt10Layout layout(picture_.Width, picture_.Height);
  PrepareEntryBuffer(layout, entry_);
  const bool has_opacity = ReduceCgPicture(picture_, layout, entry_);
  const std::string name = PictureEntryName(path);
  // The tile step only changes the planes, so it runs before the header is written; a picture too
  // small for it is left as reduced.
  if (name == kMapEntryName) ApplyMapTileStep(layout, entry_);
  WritePdt10Header(layout, has_opacity, entry_);
  // Cuts the buffer to the length the layout gives with or without an opacity plane, as chosen by
  // whether any key-colour pixel was seen.
  entry_.resize(layout.EntryLength(has_opacity));
  archive_.HandOverArchiveEntry(name, entry_, path);
}

bool ReduceCgPicture(const Picture& picture, const Pdt10Layout& layout, std::vector<uint8_t>& entry) {
  const size_t row_bytes = size_t{picture.Width} * 3;
  bool has_opacity = false;
  size_t colour_at = layout.ColourPlaneOffset();
  size_t opacity_at = layout.OpacityPlaneOffset();
  for (size_t y = 0; y < layout.half_height; ++y) {
    const uint8_t* top = picture.pixels.data() + 2 * y * row_bytes;
    const uint8_t* bottom = top + row_bytes;
    for (size_t x = 0; x < layout.half_width; ++x, top += 6, bottom += 6) {
      // opacity starts at 256 so that four keyed pixels bring it to exactly 0: none keyed stores
      // 255, two keyed store 127, all four store 0.
      uint32_t blue = 0, green = 0, red = 0, opacity = 256;
      for (const uint8_t* pixel : {top, top + 3, bottom, bottom + 3}) {
        if (IsKeyColour(pixel)) {
          // Transparent: contributes nothing to the colour.
          opacity -= 64;
          has_opacity = true;
          continue;
        }
        blue += pixel[0];
        green += pixel[1];
        red += pixel[2];
      }
      // The sums are packed 5-6-5 without dividing by how many pixels counted, so keyed pixels
      // darken the block: four reds of 255 give 1020 >> 5 = 31, two give 510 >> 5 = 15.
      PutColour(entry, colour_at, static_cast<uint16_t>((red >> 5) << 11 | (green >> 4) << 5 | blue >> 5));
      entry[opacity_at] = static_cast<uint8_t>(opacity == 0 ? 0 : opacity - 1);
      colour_at += 2;
      opacity_at += 1;
    }
  }
  return has_opacity;
}

bool ApplyMapTileStep(const Pdt10Layout& layout, std::vector<uint8_t>& entry) {
  // Needs 12 columns, and rows up to 42 + 24 = 66, in the halved picture.
  if (layout.half_width < kTileSize || layout.half_height < kTileFirstRow + 2 * kTileSize) return false;
  for (size_t row = kTileFirstRow; row < kTileFirstRow + kTileSize; ++row) {
    for (size_t column = 0; column < kTileSize; ++column) {
      const size_t from = row * layout.half_width + column;
      const size_t to = (row + kTileSize) * layout.half_width + column;
      const size_t colour_from = layout.ColourPlaneOffset() + 2 * from;
      // The colour is read low byte first and split into its 5-6-5 fields, each darkened on its
      // own: a red field of 31 becomes 31 * 192 / 255 = 23.
      const uint16_t colour = static_cast<uint16_t>(entry[colour_from] | entry[colour_from + 1] << 8);
      const uint16_t dark = static_cast<uint16_t>(Darken(colour >> 11) << 11 | Darken((colour >> 5) & 0x3F) << 5 |
                                                  Darken(colour & 0x1F));
      PutColour(entry, layout.ColourPlaneOffset() + 2 * to, dark);
      const uint8_t opacity = entry[layout.OpacityPlaneOffset() + from];
      // A fully transparent source pixel leaves the target's own opacity in place.
      if (opacity != 0) entry[layout.OpacityPlaneOffset() + to] = Darken(opacity);
    }
  }
  return true;
}

}  // namespace trh2avd
