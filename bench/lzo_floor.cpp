// The floor of a whole conversion: LZO1X-999 alone over the entries of an
// archive, on one thread with one work memory, the way a run without any
// other work would spend its time. Reads the archive, restores every entry,
// then times only the compression of all of them, one after the other.
//
//   trh2avd_lzo_floor ARCHIVE
//
// Standard output: the seconds of compression, alone on a line. Standard
// error: what was compressed (entries, bytes in and out).

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/lzo_codec.h"
#include "platform/file_reader.h"

int main(int argc, char** argv) {
  using namespace trh2avd;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ARCHIVE\n", argv[0]);
    return 2;
  }
  std::vector<uint8_t> file;
  if (ReadWholeFile(argv[1], file) != ReadStatus::kOk) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], LastErrorText().c_str());
    return 1;
  }
  ArchiveContents contents;
  std::string error;
  if (!ReadArchive(file, contents, error)) {
    std::fprintf(stderr, "%s: %s is no readable archive: %s\n", argv[0], argv[1], error.c_str());
    return 1;
  }
  file = {};  // only the restored entries are needed from here on

  Lzo1x999Compressor compressor;
  if (!compressor.Init()) {
    std::fprintf(stderr, "%s: the LZO library refused to initialise\n", argv[0]);
    return 1;
  }
  std::vector<uint8_t> packed;
  uint64_t unpacked_total = 0, packed_total = 0;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < contents.data.size(); ++i) {
    size_t packed_size = 0;
    if (compressor.Compress(contents.data[i], packed, packed_size) != 0) {
      std::fprintf(stderr, "%s: compressing %s failed\n", argv[0], contents.names[i].c_str());
      return 1;
    }
    unpacked_total += contents.data[i].size();
    packed_total += packed_size;
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  std::fprintf(stderr, "%zu entries, %.2f MB -> %.2f MB\n", contents.data.size(), unpacked_total / 1e6,
               packed_total / 1e6);
  std::printf("%.2f\n", seconds.count());
  return 0;
}
