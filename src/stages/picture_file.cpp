/*
 * Reads one picture or mask file whole, keeping errno for ReadError on failure.
 */
#include "stages/picture_file.h"

#include <cerrno>

#include "platform/file_reader.h"

namespace trh2avd {

bool PictureFile::Read(const std::string& path) {
  if (ReadWholeFile(path, bytes_) == ReadStatus::kOk) return true;
  read_error_ = errno;
  return false;
}

}  // namespace trh2avd
