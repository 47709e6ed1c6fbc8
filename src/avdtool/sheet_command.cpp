/*
 * Turns the pictures of an archive into contact-sheet PNGs in two passes. LayOut restores every
 * entry, keeps the pictures whose header reads and whose sides are at most 4096, sizes each as a
 * tile (thumbnail, name label and padding) and packs the tiles left to right into bands, and bands
 * into pages of at most `per_page` pictures. RunSheet then writes each page to its own numbered
 * file. For that, WriteSheet restores each picture a second time and paints one band at a time
 * with SheetPainter, passing its rows to PngRowWriter, so only one band's pixels are held in
 * memory. A failed restore, read or write is reported on `err` and sets status 1, and the
 * remaining entries and pages still go ahead.
 */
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

// A band wraps once the next tile would pass this width. A tile wider than this on its own still
// opens a band, so a sheet can come out wider.
constexpr uint64_t kWrapWidth = 1280;
constexpr uint64_t kPadding = 8;
constexpr uint64_t kLabelGap = 4;
// Each label byte takes one glyph drawn at twice its size plus one blank scaled column, so a name
// of n bytes is n * kCellWidth pixels wide.
constexpr uint64_t kFontScale = 2;
constexpr uint64_t kCellWidth = (kGlyphWidth + 1) * kFontScale;
constexpr uint64_t kLabelHeight = kGlyphHeight * kFontScale;
// Transparent parts of a picture show a checkerboard of 8-pixel squares, light and dark.
constexpr uint64_t kCheckerSquare = 8;
// A larger picture would make a band too large to hold; `png` shows it.
constexpr uint64_t kMaxPictureSide = 4096;
// Grey levels. The sheet is RGB, so each value is written to all three channels.
constexpr uint8_t kBackground = 48;
constexpr uint8_t kLabelInk = 235;
constexpr uint8_t kCheckerLight = 255;
constexpr uint8_t kCheckerDark = 204;

// One picture's place on a sheet. `entry` indexes the archive, `width` and `height` cover the
// whole tile including the padding and label, and `x` is its left edge within its band.
struct Tile {
  size_t entry;
  PictureInfo info;
  uint64_t width;
  uint64_t height;
  uint64_t x = 0;
  uint64_t thumb_width = 0;  // the picture as drawn
  uint64_t thumb_height = 0;
};

// `height` is the tallest tile of the band; shorter tiles leave background beneath them.
struct Band {
  std::vector<Tile> tiles;
  uint64_t height = 0;
};

using Page = std::vector<Band>;

// Holds one band as packed RGB, 3 bytes per pixel, `width` pixels wide, with every byte starting
// at kBackground.
class SheetPainter {
 public:
  SheetPainter(uint64_t width, uint64_t height) : width_(width), pixels_(3 * width * height, kBackground) {}

  // The picture scaled down to its thumbnail by taking the nearest pixel
  // (a contact sheet shows what a picture is, not its detail).
  void Picture(const std::vector<uint8_t>& entry, const Tile& tile) {
    // The RGBA row buffer is a member, so its storage is reused from picture to picture and from
    // row to row.
    std::vector<uint8_t>& row = rgba_row_;
    const uint64_t width = tile.info.layout.half_width;
    const uint64_t height = tile.info.layout.half_height;
    row.resize(4 * width);
    for (uint64_t y = 0; y < tile.thumb_height; ++y) {
      // Nearest source row. For example, a 320-row picture shown 160 rows high reads source row 10
      // for thumbnail row 5. Only one source row is decoded per thumbnail row.
      DecodePictureRow(entry, tile.info, y * height / tile.thumb_height, row);
      for (uint64_t x = 0; x < tile.thumb_width; ++x) {
        // Parity is counted from the thumbnail's own corner, so every tile's checkerboard begins
        // with a light square.
        const bool light = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
        const uint32_t under = light ? kCheckerLight : kCheckerDark;
        // Nearest source column, picked the same way as the row: x * width / thumb_width.
        const uint8_t* source = row.data() + 4 * (x * width / tile.thumb_width);
        uint8_t* target = At(tile.x + kPadding + x, kPadding + y);
        for (int c = 0; c < 3; ++c) target[c] = Blend(source[c], source[3], under);
      }
    }
  }

  void Label(const std::string& name, const Tile& tile) {
    const uint64_t top = kPadding + tile.thumb_height + kLabelGap;
    for (size_t i = 0; i < name.size(); ++i) {
      const uint8_t* glyph = GlyphRows(static_cast<uint8_t>(name[i]));
      for (uint64_t gy = 0; gy < kLabelHeight; ++gy) {
        for (uint64_t gx = 0; gx < kGlyphWidth * kFontScale; ++gx) {
          // Bit kGlyphWidth-1 of a glyph row is its leftmost pixel. Dividing by kFontScale makes
          // each font pixel cover a 2x2 square. Only ink pixels are written; the rest stay
          // background.
          if ((glyph[gy / kFontScale] >> (kGlyphWidth - 1 - gx / kFontScale)) & 1) {
            uint8_t* target = At(tile.x + kPadding + i * kCellWidth + gx, top + gy);
            target[0] = target[1] = target[2] = kLabelInk;
          }
        }
      }
    }
  }

  // One band row as packed RGB, in the form the PNG writer takes.
  const uint8_t* Row(uint64_t y) const { return pixels_.data() + 3 * width_ * y; }

 private:
  // Alpha blend with rounding. Opacity 255 gives the colour, 0 gives `under`. Colour 0 at opacity
  // 128 over 255 gives (0 + 255*127 + 127) / 255 = 127.
  static uint8_t Blend(uint32_t colour, uint32_t opacity, uint32_t under) {
    return static_cast<uint8_t>((colour * opacity + under * (255 - opacity) + 127) / 255);
  }
  // x must be below width_ and y below the band height. LayOut keeps tiles within the band's
  // width, and WriteSheet sizes the band to its tallest tile.
  uint8_t* At(uint64_t x, uint64_t y) { return pixels_.data() + 3 * (width_ * y + x); }

  uint64_t width_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> rgba_row_;
};

// The longer side brought down to `limit`, the other in proportion (at
// least one pixel); a picture within the limit stays as it is.
void FitThumbnail(Tile& tile, uint64_t limit) {
  // For example, 640x480 with limit 160 becomes 160x120. 1000x2 becomes 160x1, because 2*160/1000
  // is 0 and the result is raised to 1.
  const uint64_t width = tile.info.layout.half_width;
  const uint64_t height = tile.info.layout.half_height;
  const uint64_t longer = std::max(width, height);
  if (longer <= limit) {
    tile.thumb_width = width;
    tile.thumb_height = height;
    return;
  }
  tile.thumb_width = std::max<uint64_t>(1, width * limit / longer);
  tile.thumb_height = std::max<uint64_t>(1, height * limit / longer);
}

// Pass one: which entries are pictures that can be shown, and where.
std::vector<Page> LayOut(const LoadedArchive& archive, const SheetOptions& options, std::ostream& err, int& status) {
  // `x` is the next free column of the current band and carries across loop iterations; `on_page`
  // counts the pictures on the current page.
  std::vector<Page> pages;
  std::vector<uint8_t> data;
  std::string error;
  uint64_t x = 0;
  size_t on_page = 0;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    if (!archive.Restore(i, data, error)) {
      err << "avdtool: " << error << ", left off the sheet\n";
      status = 1;
      continue;
    }
    // Entries that are not pictures are skipped without a message.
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
    FitThumbnail(tile, options.thumbnail);
    // The label is as wide as the name's bytes times the cell width, so a long name widens its
    // tile beyond its thumbnail.
    const uint64_t label_width = archive.index.names[i].size() * kCellWidth;
    tile.width = std::max(tile.thumb_width, label_width) + 2 * kPadding;
    // For a thumbnail 120 high: 8 + 120 + 4 + kLabelHeight + 8.
    tile.height = kPadding + tile.thumb_height + kLabelGap + kLabelHeight + kPadding;
    if (pages.empty() || on_page == options.per_page) {
      pages.emplace_back();
      on_page = 0;
    }
    Page& page = pages.back();
    // A new page is empty, so it always opens a band and resets x to 0. The test x > 0 keeps a
    // tile that is too wide on its own in the band it opens instead of wrapping forever.
    if (page.empty() || (x > 0 && x + tile.width > kWrapWidth)) {
      page.emplace_back();
      x = 0;
    }
    tile.x = x;
    x += tile.width;
    page.back().height = std::max(page.back().height, tile.height);
    page.back().tiles.push_back(tile);
    ++on_page;
  }
  return pages;
}

// "sheet.png" -> "sheet-001.png"; a name without ".png" gets it.
std::string PagePath(const std::string& output_path, size_t page) {
  // "%03zu" pads to three digits and grows beyond them: page 1000 gives "-1000".
  char number[16];
  std::snprintf(number, sizeof number, "-%03zu", page);
  const size_t slash = output_path.rfind('/');
  const size_t dot = output_path.rfind('.');
  // A dot counts as an extension only if it is after the last slash and not the first character of
  // the file name. So "out/.sheet" becomes "out/.sheet-001.png", and "sheet.bmp" keeps its
  // extension as "sheet-001.bmp".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  if (!has_extension) return output_path + number + ".png";
  return output_path.substr(0, dot) + number + output_path.substr(dot);
}

bool WriteSheet(const LoadedArchive& archive, const std::vector<Band>& bands, std::FILE* file, std::string& error) {
  // Tiles are appended left to right, so a band's last tile gives its right edge. The page is as
  // wide as its widest band and as tall as all its bands together.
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
    // A painter per band keeps memory at one band's pixels, whatever the number of bands.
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
  // LoadArchiveForCommand reports its own failures and sets the status to return.
  if (!LoadArchiveForCommand(options.archive_path, archive, err, status)) return status;
  std::string error;
  const std::vector<Page> pages = LayOut(archive, options, err, status);
  if (pages.empty()) {
    err << "avdtool: " << options.archive_path << ": no picture to show\n";
    return 1;
  }
  // Page files are numbered from 1, matching PagePath's "-001".
  for (size_t number = 1; number <= pages.size(); ++number) {
    const Page& page = pages[number - 1];
    const std::string path = PagePath(options.output_path, number);
    std::FILE* file = CreateOutputFile(path, options.force, error);
    if (file == nullptr) {
      err << "avdtool: " << error << "\n";
      status = 1;
      continue;
    }
    const bool written = WriteSheet(archive, page, file, error);
    std::string close_error;
    const bool closed = CloseOutputFile(file, path, close_error);
    // A page that failed to write or close is deleted, so no partial PNG is left. A write failure
    // is reported with the path in front of its error; otherwise the close error is reported as it
    // is.
    if (!written || !closed) {
      RemoveOutputFile(path);
      err << "avdtool: " << (written ? close_error : path + ": " + error) << "\n";
      status = 1;
      continue;
    }
    size_t pictures = 0;
    for (const Band& band : page) pictures += band.tiles.size();
    // The success line also goes to `err`, so it does not mix with any output on the regular
    // stream.
    err << path << " (" << pictures << (pictures == 1 ? " picture)\n" : " pictures)\n");
  }
  return status;
}

}  // namespace trh2avd::avdtool
