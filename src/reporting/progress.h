#pragma once
// Where the run is: the stage, files done of the stage's total, the file at
// hand, the time so far. Shown as one status line on the console, redrawn
// at most ten times a second; also counts the bytes the run read.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace trh2avd {

class Progress {
 public:
  // Without a console (or with `shown` false) nothing is drawn; counting
  // goes on all the same.
  Progress(Console* console, bool shown);

  // A stage of `total` files begins (its name as the user reads it).
  void BeginStage(std::string_view stage, size_t total);
  // The file at hand, which the stage has read (`bytes` of it).
  void StartFile(std::string_view file, uint64_t bytes);
  // Another file read for the file at hand (a picture's mask).
  void CountBytesRead(uint64_t bytes) { bytes_read_ += bytes; }
  // The file at hand is done.
  void FinishFile();
  // Entries written to the archive so far, counted by the archive writer.
  void SetEntriesWritten(size_t written);
  // Removes the status line (before the outcome and the summary).
  void Clear();

  uint64_t BytesRead() const { return bytes_read_; }

 private:
  void Draw(bool force);

  Console* console_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_draw_{};
  std::string stage_;
  std::string file_;
  size_t total_ = 0;
  size_t done_ = 0;
  size_t entries_written_ = 0;
  uint64_t bytes_read_ = 0;
  std::string line_;
};

// "1:05" for 65 seconds; hours when there are any.
std::string FormatElapsed(std::chrono::steady_clock::duration elapsed);

}  // namespace trh2avd
