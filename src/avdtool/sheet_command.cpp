#include "avdtool/sheet_command.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "avdtool/bitmap_font.h"
#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "avdtool/output_file.h"
#include "avdtool/picture_pixels.h"
#include "avdtool/png_row_writer.h"

namespace trh2avd::avdtool {
namespace {

constexpr uint64_t kWrapWidth = 1280;
constexpr uint64_t kPadding = 8;
constexpr uint64_t kLabelGap = 4;
constexpr uint64_t kFontScale = 2;
constexpr uint64_t kCellWidth = (kGlyphWidth + 1) * kFontScale;
constexpr uint64_t kLabelHeight = kGlyphHeight * kFontScale;
constexpr uint64_t kCheckerSquare = 8;
// A larger picture would make a band too large to hold; `png` shows it.
constexpr uint64_t kMaxPictureSide = 4096;
constexpr uint8_t kBackground = 48;
constexpr uint8_t kLabelInk = 235;
constexpr uint8_t kCheckerLight = 255;
constexpr uint8_t kCheckerDark = 204;

struct Tile {
  size_t entry;
  PictureInfo info;
  uint64_t width;
  uint64_t height;
  uint64_t x = 0;
};

struct Band {
  std::vector<Tile> tiles;
  uint64_t height = 0;
};

class SheetPainter {
 public:
  SheetPainter(uint64_t width, uint64_t height) : width_(width), pixels_(3 * width * height, kBackground) {}

  void Picture(const std::vector<uint8_t>& entry, const Tile& tile) {
    std::vector<uint8_t>& row = rgba_row_;
    row.resize(4 * tile.info.layout.half_width);
    for (uint64_t y = 0; y < tile.info.layout.half_height; ++y) {
      DecodePictureRow(entry, tile.info, y, row);
      for (uint64_t x = 0; x < tile.info.layout.half_width; ++x) {
        const bool light = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
        const uint32_t under = light ? kCheckerLight : kCheckerDark;
        const uint8_t* source = row.data() + 4 * x;
        uint8_t* target = At(tile.x + kPadding + x, kPadding + y);
        for (int c = 0; c < 3; ++c) target[c] = Blend(source[c], source[3], under);
      }
    }
  }

  void Label(const std::string& name, const Tile& tile) {
    const uint64_t top = kPadding + tile.info.layout.half_height + kLabelGap;
    for (size_t i = 0; i < name.size(); ++i) {
      const uint8_t* glyph = GlyphRows(static_cast<uint8_t>(name[i]));
      for (uint64_t gy = 0; gy < kLabelHeight; ++gy) {
        for (uint64_t gx = 0; gx < kGlyphWidth * kFontScale; ++gx) {
          if ((glyph[gy / kFontScale] >> (kGlyphWidth - 1 - gx / kFontScale)) & 1) {
            uint8_t* target = At(tile.x + kPadding + i * kCellWidth + gx, top + gy);
            target[0] = target[1] = target[2] = kLabelInk;
          }
        }
      }
    }
  }

  const uint8_t* Row(uint64_t y) const { return pixels_.data() + 3 * width_ * y; }

 private:
  static uint8_t Blend(uint32_t colour, uint32_t opacity, uint32_t under) {
    return static_cast<uint8_t>((colour * opacity + under * (255 - opacity) + 127) / 255);
  }
  uint8_t* At(uint64_t x, uint64_t y) { return pixels_.data() + 3 * (width_ * y + x); }

  uint64_t width_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> rgba_row_;
};

// Pass one: which entries are pictures that can be shown, and where.
std::vector<Band> LayOut(const LoadedArchive& archive, std::ostream& err, int& status) {
  std::vector<Band> bands;
  std::vector<uint8_t> data;
  std::string error;
  uint64_t x = 0;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    if (!archive.Restore(i, data, error)) {
      err << "avdtool: " << error << ", left off the sheet\n";
      status = 1;
      continue;
    }
    if (ClassifyEntry(archive.index.names[i], data) != EntryKind::kPicture) continue;
    Tile tile{i, {}, 0, 0};
    const std::string fault = ReadPictureInfo(data, tile.info);
    if (!fault.empty()) {
      err << "avdtool: " << EntryLabel(archive.index, i) << ": " << fault << ", left off the sheet\n";
      status = 1;
      continue;
    }
    if (tile.info.layout.half_width > kMaxPictureSide || tile.info.layout.half_height > kMaxPictureSide) {
      err << "avdtool: " << EntryLabel(archive.index, i) << ": " << tile.info.layout.half_width << "x"
          << tile.info.layout.half_height << " is too large for the sheet (avdtool png shows it), left off the sheet\n";
      status = 1;
      continue;
    }
    const uint64_t label_width = archive.index.names[i].size() * kCellWidth;
    tile.width = std::max(tile.info.layout.half_width, label_width) + 2 * kPadding;
    tile.height = kPadding + tile.info.layout.half_height + kLabelGap + kLabelHeight + kPadding;
    if (bands.empty() || (x > 0 && x + tile.width > kWrapWidth)) {
      bands.emplace_back();
      x = 0;
    }
    tile.x = x;
    x += tile.width;
    bands.back().height = std::max(bands.back().height, tile.height);
    bands.back().tiles.push_back(tile);
  }
  return bands;
}

bool WriteSheet(const LoadedArchive& archive, const std::vector<Band>& bands, std::FILE* file, std::string& error) {
  uint64_t width = 0, height = 0;
  for (const Band& band : bands) {
    width = std::max(width, band.tiles.back().x + band.tiles.back().width);
    height += band.height;
  }
  PngRowWriter writer;
  if (!writer.Begin(file, static_cast<uint32_t>(width), static_cast<uint32_t>(std::min<uint64_t>(height, UINT32_MAX)),
                    false, error)) {
    return false;
  }
  std::vector<uint8_t> data;
  for (const Band& band : bands) {
    SheetPainter painter(width, band.height);
    for (const Tile& tile : band.tiles) {
      // Restored in pass one already; the file has not changed since.
      if (!archive.Restore(tile.entry, data, error)) return false;
      painter.Picture(data, tile);
      painter.Label(archive.index.names[tile.entry], tile);
    }
    for (uint64_t y = 0; y < band.height; ++y) {
      if (!writer.WriteRow(painter.Row(y), error)) return false;
    }
  }
  return writer.Finish(error);
}

}  // namespace

int RunSheet(const SheetOptions& options, std::ostream& err) {
  LoadedArchive archive;
  int status = 0;
  if (!LoadArchiveForCommand(options.archive_path, archive, err, status)) return status;
  std::string error;
  const std::vector<Band> bands = LayOut(archive, err, status);
  if (bands.empty()) {
    err << "avdtool: " << options.archive_path << ": no picture to show\n";
    return 1;
  }
  std::FILE* file = CreateOutputFile(options.output_path, options.force, error);
  if (file == nullptr) {
    err << "avdtool: " << error << "\n";
    return 1;
  }
  const bool written = WriteSheet(archive, bands, file, error);
  std::string close_error;
  const bool closed = CloseOutputFile(file, options.output_path, close_error);
  if (!written || !closed) {
    std::remove(options.output_path.c_str());
    err << "avdtool: " << (written ? close_error : options.output_path + ": " + error) << "\n";
    return 1;
  }
  size_t pictures = 0;
  for (const Band& band : bands) pictures += band.tiles.size();
  err << options.output_path << " (" << pictures << " pictures)\n";
  return status;
}

}  // namespace trh2avd::avdtool
