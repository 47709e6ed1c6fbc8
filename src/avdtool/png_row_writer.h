#pragma once
// Writes a PNG file from rows handed in one by one, through stb's PNG
// writer (the same code on every system). The writer needs the whole image
// at once: the rows are gathered, and the file is written at Finish.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace trh2avd::avdtool {

class PngRowWriter {
 public:
  // 8 bits per channel, RGBA when `with_opacity`, else RGB. An image whose
  // bytes the writer cannot address (2 GiB or more) is refused at Begin.
  bool Begin(std::FILE* file, uint32_t width, uint32_t height, bool with_opacity, std::string& error);
  bool WriteRow(const uint8_t* row, std::string& error);
  bool Finish(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int channels_ = 0;
  size_t row_bytes_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace trh2avd::avdtool
