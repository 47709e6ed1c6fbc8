/*
 * Writes one picture entry as an RGBA PNG. RestoreNamedEntry finds and restores the entry, and
 * ReadPictureInfo gives its size. WritePicturePng then decodes it row by row into a PngRowWriter
 * on a file from CreateOutputFile. Every failure is reported as one line on err with exit status
 * 1.
 */
#include "avdtool/png_command.h"

#include <cstdio>
#include <vector>

#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "avdtool/output_file.h"
#include "avdtool/picture_pixels.h"
#include "avdtool/png_row_writer.h"
#include "avdtool/safe_file_name.h"

namespace trh2avd::avdtool {
namespace {

constexpr uint64_t kMaxPngSide = 1000000;  // libpng's limit

std::string DefaultOutputPath(const std::string& entry_name) {
  const size_t dot = entry_name.rfind('.');
  // "BG_01.PDT" gives "BG_01.png". A name with no dot, or whose only dot is its first byte, keeps
  // the whole name, so ".PDT" gives "%2EPDT.png" after SafeFileName.
  const std::string stem = dot == std::string::npos || dot == 0 ? entry_name : entry_name.substr(0, dot);
  return SafeFileName(stem) + ".png";
}

bool WritePicturePng(const std::vector<uint8_t>& entry, const PictureInfo& info, const std::string& path, bool force,
                     std::string& error) {
  std::FILE* file = CreateOutputFile(path, force, error);
  if (file == nullptr) return false;
  bool ok = false;
  {
    PngRowWriter writer;
    std::vector<uint8_t> row(4 * info.layout.half_width);
    // The output is always RGBA; for an entry without opacity, DecodePictureRow puts 255 in every
    // alpha byte.
    ok = writer.Begin(file, static_cast<uint32_t>(info.layout.half_width), static_cast<uint32_t>(info.layout.half_height), true,
                      error);
    for (uint64_t y = 0; ok && y < info.layout.half_height; ++y) {
      DecodePictureRow(entry, info, y, row);
      ok = writer.WriteRow(row.data(), error);
    }
    ok = ok && writer.Finish(error);
  }
  std::string close_error;
  // The file is closed in every case. After a failed write it is then removed, and the writer's
  // error gets the path in front.
  const bool closed = CloseOutputFile(file, path, close_error);
  if (!ok) {
    RemoveOutputFile(path);
    error = path + ": " + error;
    return false;
  }
  if (!closed) error = close_error;
  return closed;
}

}  // namespace

int RunPng(const PngOptions& options, std::ostream& err) {
  LoadedArchive archive;
  size_t entry = 0;
  std::vector<uint8_t> data;
  if (!RestoreNamedEntry(options.archive_path, options.entry_name, EntryKind::kPicture, "picture", archive, entry, data,
                         err)) {
    return 1;
  }
  const std::string label = EntryLabel(archive.index, entry);
  std::string error;
  PictureInfo info;
  const std::string fault = ReadPictureInfo(data, info);
  if (!fault.empty()) {
    err << "avdtool: " << label << ": " << fault << "\n";
    return 1;
  }
  // A picture with no pixels gets its own message here rather than the PNG writer's size refusal.
  if (info.layout.count == 0) {
    err << "avdtool: " << label << ": the picture holds no pixels\n";
    return 1;
  }
  if (info.layout.half_width > kMaxPngSide || info.layout.half_height > kMaxPngSide) {
    err << "avdtool: " << label << ": " << info.layout.half_width << "x" << info.layout.half_height << " is too large for a PNG\n";
    return 1;
  }
  const std::string path = options.output_path.empty() ? DefaultOutputPath(archive.index.names[entry]) : options.output_path;
  if (!WritePicturePng(data, info, path, options.force, error)) {
    err << "avdtool: " << error << "\n";
    return 1;
  }
  err << path << " (" << info.layout.half_width << "x" << info.layout.half_height << ")\n";
  return 0;
}

}  // namespace trh2avd::avdtool
