#include "common/problem_log.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace trh2avd {
namespace {

struct KindInfo {
  const char* format;
  bool left_out;
  bool note = false;
};

// The messages are the converter's console text, byte for byte.
constexpr std::array<KindInfo, static_cast<size_t>(ProblemKind::kCount)> kKinds = {{
    {"Error : OutBuffer overflow @ %s\n", false},
    {"******************* Jump point (0x%04zx) not found!!!!!\n", false},
    {"******************** Error!!! Global jump file (%s) not found\n", false},
    {"********** Bad charactor nums : %d\n", false},
    {"********** Bad charactor ID : %d (%d %d %d)\n", false},
    {"********** Bad sound effect : %d\n", false},
    {"********** Too many choices : %zu (the first %zu are kept)\n", false},
    {"*************** Unkown Command 0x%02X\n\n", true},
    {"********** Too many scripts : %zu (at most %zu can be numbered)\n", true},
    {"********** Cannot read %s : %s\n", true},
    {"********** Cannot read %s\n", true},
    {"********** Cannot decode %s : too short\n", true},
    {"********** Cannot decode %s : too large\n", true},
    // Printed as the converter always has: no line feed, and ".SHW" after a
    // name that already ends in it. Players' scripts compare this text.
    {"************** Cannot open %s.SHW", true},
    {"********** Shadow mask too small : %s (%u x %u for a %u x %u picture)\n", false},
    {"********** Archive is full (%zu entries) : %s not added\n", true},
    {"********** Too large for the archive : %s not added\n", true},
    {"********** Cannot compress %s : LZO error %d\n", true},
    {"********** Cannot create %s : %s\n", false},
    {"********** Cannot write %s : %s\n", false},
    {"********** Cannot read %s : %s\n", false},
    {"********** Archive would exceed 4 GiB : %s not written\n", false},
    {"%s is in use by another conversion; run again when it has finished\n", false, true},
    // Both are in the archive, but the player reaches only one of them.
    {"two entries named %s, from %s and %s; the player finds only one of them\n", true, true},
    {"cannot open %s : %s; left out\n", true, true},
    {"%s is too large for the archive (%llu bytes); left out\n", true, true},
    {"cannot list %s : %s; its files are left out\n", true, true},
    {"not enough memory to convert %s; left out\n", true, true},
    {"%s is empty: no %s; left out\n", true, true},
}};

// Notes (standard error) say whose they are; the console text never did.
constexpr std::string_view kProgramPrefix = "trh2avd: ";

const KindInfo& Info(ProblemKind kind) { return kKinds[static_cast<size_t>(kind)]; }

}  // namespace

const char* ProblemLog::MessageFormat(ProblemKind kind) { return Info(kind).format; }

bool ProblemLog::LeavesFileOut(ProblemKind kind) { return Info(kind).left_out; }

bool ProblemLog::IsNote(ProblemKind kind) { return Info(kind).note; }

void ProblemLog::Report(ProblemKind kind, std::string_view file, ...) {
  va_list args;
  va_start(args, file);
  FormatInto(text_, MessageFormat(kind), args);
  va_end(args);
  if (IsNote(kind)) {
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
  records_.push_back({kind, std::string(file), LeavesFileOut(kind), std::move(detail)});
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
