/*
 * Gathers rows into one buffer and hands the whole image to stb_image_write at Finish, which
 * writes the PNG through WriteToFile onto the caller's FILE. Begin must come first to set the size
 * and reserve the buffer; then come exactly height calls to WriteRow, then Finish. The file stays
 * open and is the caller's to close.
 */
#include "avdtool/png_row_writer.h"

#include <algorithm>
#include <climits>
#include <new>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace trh2avd::avdtool {
namespace {

void WriteToFile(void* context, void* data, int size) {
  // A failed write shows in the stream's error flag, which the caller's
  // CloseOutputFile checks.
  std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
}

}  // namespace

bool PngRowWriter::Begin(std::FILE* file, uint32_t width, uint32_t height, bool with_opacity, std::string& error) {
  file_ = file;
  width_ = width;
  height_ = height;
  channels_ = with_opacity ? 4 : 3;
  row_bytes_ = static_cast<size_t>(width) * static_cast<size_t>(channels_);
  // The writer counts in int, and its deflate takes about twice the image.
  const uint64_t image_bytes = static_cast<uint64_t>(row_bytes_) * height;
  // With a 32-bit int, a 4000x3000 RGBA image is 48,000,000 bytes plus 3000, well under INT_MAX/2
  // (1,073,741,823). A zero side is refused too.
  if (width == 0 || height == 0 || image_bytes + height > INT_MAX / 2) {
    error = "PNG: a " + std::to_string(width) + "x" + std::to_string(height) + " image is more than the PNG writer takes";
    return false;
  }
  try {
    pixels_.clear();
    pixels_.reserve(static_cast<size_t>(image_bytes));
  } catch (const std::bad_alloc&) {
    error = "PNG: cannot hold " + std::to_string(image_bytes) + " bytes in memory";
    return false;
  }
  return true;
}

bool PngRowWriter::WriteRow(const uint8_t* row, std::string& error) {
  // Keeps the buffer from growing past height rows.
  if (pixels_.size() + row_bytes_ > static_cast<size_t>(row_bytes_) * height_) {
    error = "PNG: more rows than the image has";
    return false;
  }
  pixels_.insert(pixels_.end(), row, row + row_bytes_);
  return true;
}

bool PngRowWriter::Finish(std::string& error) {
  if (pixels_.size() != row_bytes_ * height_) {
    error = "PNG: fewer rows than the image has";
    return false;
  }
  if (stbi_write_png_to_func(WriteToFile, file_, static_cast<int>(width_), static_cast<int>(height_), channels_,
                             pixels_.data(), static_cast<int>(row_bytes_)) == 0) {
    error = "PNG: the image could not be encoded (out of memory)";
    return false;
  }
  // Releases the buffer's memory, not just its contents.
  pixels_ = {};
  return true;
}

}  // namespace trh2avd::avdtool
