// The floor of a whole conversion: LZO1X-999 alone over the entries of an
// archive, on one thread with one work memory, the way a run without any
// other work would spend its time. Reads the archive, restores every entry,
// then times only the compression of all of them, one after the other.
//
//   trh2avd_lzo_floor ARCHIVE            the LZO library's lzo1x_999_compress
//   trh2avd_lzo_floor --ours ARCHIVE     our compressor
//   trh2avd_lzo_floor --compare N ARCHIVE
//       both, the library and ours in turn on each entry, N rounds; every
//       entry must come out identical. Each entry's fastest try counts, in
//       processor time, so a neighbour's load on a shared machine weighs
//       little.
//
// Standard output: the seconds of compression, alone on a line (with
// --compare: the library's, ours, and ours / the library's). Standard
// error: what was compressed (entries, bytes in and out).

#include <lzo1x.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/lzo_codec.h"
#include "platform/file_reader.h"

namespace {

using trh2avd::ArchiveContents;

struct Totals {
  double seconds = 0;
  uint64_t unpacked = 0;
  uint64_t packed = 0;
};

class LibraryCompressor {
 public:
  LibraryCompressor() : work_memory_(LZO1X_999_MEM_COMPRESS) {}
  bool Compress(const std::vector<uint8_t>& data, std::vector<uint8_t>& packed, size_t& packed_size) {
    const size_t worst_case = trh2avd::Lzo1x999Compressor::WorstCase(data.size());
    if (packed.size() < worst_case) packed.resize(worst_case);
    lzo_uint length = 0;
    const int result = lzo1x_999_compress(data.data(), data.size(), packed.data(), &length, work_memory_.data());
    packed_size = length;
    return result == LZO_E_OK;
  }

 private:
  std::vector<uint8_t> work_memory_;
};

class OurCompressor {
 public:
  bool Compress(const std::vector<uint8_t>& data, std::vector<uint8_t>& packed, size_t& packed_size) {
    return compressor_.Compress(data, packed, packed_size) == 0;
  }

 private:
  trh2avd::Lzo1x999Compressor compressor_;
};

// Compresses every entry; the packed streams are kept when `keep` is given.
template <typename Compressor>
bool CompressAll(Compressor& compressor, const ArchiveContents& contents, Totals& totals,
                 std::vector<std::vector<uint8_t>>* keep) {
  std::vector<uint8_t> packed;
  totals = {};
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < contents.data.size(); ++i) {
    size_t packed_size = 0;
    if (!compressor.Compress(contents.data[i], packed, packed_size)) {
      std::fprintf(stderr, "compressing %s failed\n", contents.names[i].c_str());
      return false;
    }
    totals.unpacked += contents.data[i].size();
    totals.packed += packed_size;
    if (keep != nullptr) (*keep)[i].assign(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed_size));
  }
  totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

void PrintContents(const ArchiveContents& contents, const Totals& totals) {
  std::fprintf(stderr, "%zu entries, %.2f MB -> %.2f MB\n", contents.data.size(), totals.unpacked / 1e6,
               totals.packed / 1e6);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Entry by entry, the library and ours in turn, each entry's fastest of
// all rounds: a neighbour's burst of load spoils one try, not the sum.
// Timed in the thread's processor time, which waiting for a core does not
// count.
int Compare(const ArchiveContents& contents, int rounds) {
  LibraryCompressor library;
  OurCompressor ours;
  std::vector<uint8_t> library_stream, our_stream;
  std::vector<double> library_best(contents.data.size()), ours_best(contents.data.size());
  size_t different = 0;
  Totals totals;
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contents.data.size(); ++i) {
      size_t library_size = 0, our_size = 0;
      const double start = ThreadSeconds();
      if (!library.Compress(contents.data[i], library_stream, library_size)) return 1;
      const double between = ThreadSeconds();
      if (!ours.Compress(contents.data[i], our_stream, our_size)) return 1;
      const double end = ThreadSeconds();
      if (round == 0 || between - start < library_best[i]) library_best[i] = between - start;
      if (round == 0 || end - between < ours_best[i]) ours_best[i] = end - between;
      if (round == 0) {
        totals.unpacked += contents.data[i].size();
        totals.packed += library_size;
        const bool same = library_size == our_size &&
                          std::equal(library_stream.begin(), library_stream.begin() + static_cast<std::ptrdiff_t>(library_size),
                                     our_stream.begin());
        if (!same && different++ < 10) std::fprintf(stderr, "%s: our stream differs\n", contents.names[i].c_str());
      }
    }
  }
  double library_total = 0, ours_total = 0;
  for (size_t i = 0; i < contents.data.size(); ++i) {
    library_total += library_best[i];
    ours_total += ours_best[i];
  }
  PrintContents(contents, totals);
  std::fprintf(stderr, "%zu of %zu entries identical; processor seconds, each entry's fastest of %d rounds\n",
               contents.data.size() - different, contents.data.size(), rounds);
  std::printf("%.2f %.2f %.3f\n", library_total, ours_total, ours_total / library_total);
  return different == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trh2avd;
  const char* usage = "usage: %s [--ours | --compare ROUNDS] ARCHIVE\n";
  bool ours = false;
  int rounds = 0;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--ours") == 0) {
    ours = true;
    ++arg;
  } else if (arg + 1 < argc && std::strcmp(argv[arg], "--compare") == 0) {
    rounds = std::atoi(argv[arg + 1]);
    arg += 2;
    if (rounds < 1) {
      std::fprintf(stderr, usage, argv[0]);
      return 2;
    }
  }
  if (arg + 1 != argc) {
    std::fprintf(stderr, usage, argv[0]);
    return 2;
  }
  const char* path = argv[arg];
  std::vector<uint8_t> file;
  if (ReadWholeFile(path, file) != ReadStatus::kOk) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], path, LastErrorText().c_str());
    return 1;
  }
  ArchiveContents contents;
  std::string error;
  if (!ReadArchive(file, contents, error)) {
    std::fprintf(stderr, "%s: %s is no readable archive: %s\n", argv[0], path, error.c_str());
    return 1;
  }
  file = {};  // only the restored entries are needed from here on
  if (lzo_init() != LZO_E_OK) {
    std::fprintf(stderr, "%s: the LZO library refused to initialise\n", argv[0]);
    return 1;
  }
  if (rounds > 0) return Compare(contents, rounds);

  Totals totals;
  bool done = false;
  if (ours) {
    OurCompressor compressor;
    done = CompressAll(compressor, contents, totals, nullptr);
  } else {
    LibraryCompressor compressor;
    done = CompressAll(compressor, contents, totals, nullptr);
  }
  if (!done) return 1;
  PrintContents(contents, totals);
  std::printf("%.2f\n", totals.seconds);
  return 0;
}
