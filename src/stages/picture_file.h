#pragma once
// The bytes of one picture or mask file, read whole into a buffer that is
// reused from file to file, and why the last one could not be read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trh2avd {

class PictureFile {
 public:
  // False when the file cannot be read; ReadError() then says why.
  bool Read(const std::string& path);

  std::span<const uint8_t> Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  int ReadError() const { return read_error_; }  // an errno value

 private:
  std::vector<uint8_t> bytes_;
  int read_error_ = 0;
};

}  // namespace trh2avd
