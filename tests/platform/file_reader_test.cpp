#include "platform/file_reader.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::Bytes;
using test::TempDir;

// One buffer read into file after file, as the stages use it: each read
// leaves exactly that file's bytes, whatever the buffer held before, and a
// failed one leaves it empty with the reason in errno.
TEST(FileReaderTest, OneBufferReadFileAfterFile) {
  TempDir dir;
  std::vector<uint8_t> large(5000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 31 + 7);
  dir.Write("large.bin", large);
  dir.Write("small.bin", "small");
  dir.Write("empty.bin", "");
  dir.Write("folder/inside", "x");
  struct Step {
    const char* file;
    ReadStatus status;
    std::vector<uint8_t> bytes;
    int error;  // errno after a failure
  };
  const std::vector<Step> steps = {
      {"small.bin", ReadStatus::kOk, Bytes("small"), 0},
      {"large.bin", ReadStatus::kOk, large, 0},  // grows the buffer
      {"small.bin", ReadStatus::kOk, Bytes("small"), 0},  // shrinks it over the larger file's bytes
      {"missing.bin", ReadStatus::kCannotOpen, {}, ENOENT},
      {"large.bin", ReadStatus::kOk, large, 0},
      {"folder", ReadStatus::kCannotOpen, {}, EISDIR},
      {"large.bin", ReadStatus::kOk, large, 0},
      {"empty.bin", ReadStatus::kOk, {}, 0},
  };
  std::vector<uint8_t> buffer;
  for (const Step& step : steps) {
    errno = 0;
    EXPECT_EQ(ReadWholeFile(dir.Folder() + step.file, buffer), step.status) << step.file;
    EXPECT_EQ(buffer, step.bytes) << step.file;
    if (step.status != ReadStatus::kOk) {
      EXPECT_EQ(errno, step.error) << step.file;
    }
  }
  // A file larger than allowed is refused before it is read.
  EXPECT_EQ(ReadWholeFile(dir.Folder() + "large.bin", buffer, 4999), ReadStatus::kTooLarge);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace trh2avd
