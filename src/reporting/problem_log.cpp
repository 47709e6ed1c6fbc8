#include "reporting/problem_log.h"

#include <cstdarg>
#include <cstdio>

#include "common/program_name.h"

namespace trh2avd {

void ProblemLog::ReportFormatted(ProblemKind kind, std::string_view file, ...) {
  const ProblemMessage& message = MessageOf(kind);
  va_list args;
  va_start(args, file);
  FormatInto(text_, message.format, args);
  va_end(args);
  if (message.channel == MessageChannel::kNote) {
    console_.WriteNote(std::string(kProgramPrefix) + text_);  // one write: a progress line may stand
  } else {
    console_.Write(text_);
  }

  // A scenario past the player's buffer reports every emit; one record
  // with a count keeps the log small.
  if (!records_.empty() && records_.back().kind == kind && records_.back().file == file) {
    ++records_.back().count;
    return;
  }
  std::string detail = text_;
  while (!detail.empty() && detail.back() == '\n') detail.pop_back();
  records_.push_back({kind, std::string(file), message.left_out, std::move(detail)});
}

void ProblemLog::AddDetail(std::string_view more) {
  if (!records_.empty()) records_.back().detail.append(more);
}

void ProblemLog::SetDetail(std::string detail) {
  if (!records_.empty()) records_.back().detail = std::move(detail);
}

size_t ProblemLog::LeftOutCount() const {
  size_t count = 0;
  for (const ProblemRecord& record : records_) count += record.left_out ? 1 : 0;
  return count;
}

}  // namespace trh2avd
