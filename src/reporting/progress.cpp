/*
 * Keeps the run's progress counts and turns them into one console status line. BeginStage resets
 * the stage name, file name and done count; StartFile and FinishFile advance them;
 * SetEntriesWritten records the archive writer's count. Each of these calls Draw, which rebuilds
 * line_ and hands it to the console. Draw skips a redraw that comes within 100 ms of the last one
 * unless it is forced. The counts, bytes read among them, go on even when nothing is shown.
 */
#include "reporting/progress.h"

#include <cstdio>

#include "common/text.h"

namespace trh2avd {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr size_t kBarWidth = 20;
constexpr size_t kShownNameLength = 32;

}  // namespace

// shown_ is false without a console, so Draw and Clear never touch a null console_.
Progress::Progress(Console* console, bool shown) : console_(console), shown_(shown && console != nullptr) {}

void Progress::BeginStage(std::string_view stage, size_t total) {
  stage_.assign(stage);
  file_.clear();
  total_ = total;
  done_ = 0;
  Draw(true);
}

void Progress::StartFile(std::string_view file, uint64_t bytes) {
  file_.assign(LastPathComponent(file));
  bytes_read_ += bytes;
  Draw(false);
}

void Progress::FinishFile() {
  ++done_;
  // The last file of a stage forces a draw, so the final count shows even when it comes within 100
  // ms of the draw before it.
  Draw(done_ == total_);
}

void Progress::SetEntriesWritten(size_t written) {
  entries_written_ = written;
  Draw(false);
}

void Progress::Clear() {
  if (shown_) console_->SetStatusLine("");
}

void Progress::Draw(bool force) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - last_draw_ < kRedrawInterval) return;
  last_draw_ = now;

  // With a total of zero the bar is drawn full. Otherwise, 3 of 8 files gives 3 * 20 / 8 = 7 '#'
  // and 13 '.'.
  const size_t filled = total_ == 0 ? kBarWidth : done_ * kBarWidth / total_;
  char counts[64];
  std::snprintf(counts, sizeof counts, " %zu/%zu [", done_, total_);
  line_.assign(stage_).append(counts).append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  // Only the first 32 characters of the file name are shown, which keeps the line's length
  // bounded.
  line_.append(file_.substr(0, kShownNameLength));
  std::snprintf(counts, sizeof counts, "  %zu in archive  ", entries_written_);
  line_.append(counts).append(FormatElapsed(now - start_));
  console_->SetStatusLine(line_);
}

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  char text[32];
  // 65 seconds gives "1:05". 3725 seconds gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60
  // = 5, so "1:02:05".
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

}  // namespace trh2avd
