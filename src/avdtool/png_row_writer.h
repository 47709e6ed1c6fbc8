#pragma once
// Writes a PNG file row by row through libpng, so a picture or a contact
// sheet of any height needs one row in memory, not the whole image.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace trh2avd::avdtool {

class PngRowWriter {
 public:
  PngRowWriter() = default;
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // 8 bits per channel, RGBA when `with_opacity`, else RGB. libpng's own
  // limits apply (at most 1,000,000 pixels a side).
  bool Begin(std::FILE* file, uint32_t width, uint32_t height, bool with_opacity, std::string& error);
  bool WriteRow(const uint8_t* row, std::string& error);
  bool Finish(std::string& error);

 private:
  static void OnError(png_structp png, png_const_charp message);
  static void OnWarning(png_structp, png_const_charp) {}

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::string message_;
};

}  // namespace trh2avd::avdtool
