#include "reporting/progress.h"

#include <algorithm>
#include <cstdio>

#include "common/text.h"

namespace trh2avd {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr size_t kBarWidth = 20;
constexpr size_t kShownNameLength = 32;
// A name cut shorter than this tells nothing: it is left out instead.
constexpr size_t kShortestShownName = 8;
constexpr std::string_view kCutMark = "~";

}  // namespace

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

  ComposeLine(console_->StatusColumns(), now - start_);
  console_->SetStatusLine(line_);
}

// "scenarios 3/150 [###.....] MAIN.SIO  2 in archive  0:01", fitted to
// `columns` (0: no limit): the file name is cut first (to no less than
// kShortestShownName, or left out), then the bar goes; what still does not
// fit the console cuts.
void Progress::ComposeLine(size_t columns, std::chrono::steady_clock::duration elapsed) {
  char text[64];
  std::snprintf(text, sizeof text, " %zu/%zu", done_, total_);
  head_.assign(stage_).append(text);
  std::snprintf(text, sizeof text, "  %zu in archive  ", entries_written_);
  tail_.assign(text).append(FormatElapsed(elapsed));

  const size_t filled = total_ == 0 ? kBarWidth : done_ * kBarWidth / total_;
  bar_.assign(" [").append(filled, '#').append(kBarWidth - filled, '.').append("]");
  const std::string_view name = std::string_view(file_).substr(0, Cp932FittingLength(file_, kShownNameLength));

  const size_t fixed = head_.size() + tail_.size();
  const bool bar_shown = columns == 0 || fixed + bar_.size() <= columns;
  // The room left for " NAME" beside the other parts.
  const size_t others = fixed + (bar_shown ? bar_.size() : 0) + 1;
  const size_t room = columns == 0 ? name.size() : columns > others ? columns - others : 0;
  const size_t shortest_name = std::min(name.size(), kShortestShownName);

  line_.assign(head_);
  if (bar_shown) line_.append(bar_);
  if (!name.empty() && room >= shortest_name) {
    line_.append(" ");
    if (name.size() <= room) {
      line_.append(name);
    } else {
      line_.append(name.substr(0, Cp932FittingLength(name, room - kCutMark.size()))).append(kCutMark);
    }
  }
  line_.append(tail_);
}

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  char text[32];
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
