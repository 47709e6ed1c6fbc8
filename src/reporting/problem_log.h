#pragma once
// Every problem the run meets goes through one call: it prints the message
// the user knows, exactly as the converter has always printed it, and keeps
// a record (what happened, to which file, whether that file is missing from
// the archive) from which the end of the run tells its outcome.

#include <concepts>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/console.h"
#include "reporting/printf_check.h"
#include "reporting/problem_messages.h"

namespace trh2avd {

struct ProblemRecord {
  ProblemKind kind;
  std::string file;    // the file it concerns, as the converter named it
  bool left_out;       // that file is not in the archive because of it
  std::string detail;  // the message as printed (a note without the program's name), for the summary
  size_t count = 1;    // reports of the same kind for the same file in a row
};

// A ProblemKind whose message takes Details: made only from a constant
// kind, and only when the message's format reads exactly those types.
template <typename... Details>
struct CheckedKind {
  template <typename Kind>
    requires std::same_as<Kind, ProblemKind>
  consteval CheckedKind(Kind checked) : kind(checked) {
    if (!printf_check::FormatTakes<Details...>(MessageOf(checked).format)) {
      DetailsDoNotMatchTheMessage();  // not constant: the report does not compile
    }
  }
  ProblemKind kind;

 private:
  static void DetailsDoNotMatchTheMessage() {}
};

class ProblemLog {
 public:
  explicit ProblemLog(Console& console) : console_(console) {}

  // Prints the kind's message, formatted with the details that follow as
  // printf would with its row's format, and records it against `file`. The
  // kind must be a constant: its format is checked against the details'
  // types when the call is compiled.
  template <typename... Details>
  void Report(std::type_identity_t<CheckedKind<Details...>> kind, std::string_view file, Details... details) {
    ReportFormatted(kind.kind, file, details...);
  }

  // Adds to the summary's text of the last problem (a reason the console
  // message has never shown), or replaces it.
  void AddDetail(std::string_view more);
  void SetDetail(std::string detail);

  const std::vector<ProblemRecord>& Records() const { return records_; }
  // Files that the problems kept out of the archive.
  size_t LeftOutCount() const;
  bool Any() const { return !records_.empty(); }
  Console& Output() { return console_; }

 private:
  void ReportFormatted(ProblemKind kind, std::string_view file, ...);

  Console& console_;
  std::vector<ProblemRecord> records_;
  std::string text_;
};

// Runs `convert` for one file: memory running out costs that file alone,
// which is reported as left out.
template <typename Convert>
void ConvertOneFile(ProblemLog& problems, const std::string& file, Convert&& convert) {
  try {
    convert();
  } catch (const std::bad_alloc&) {
    problems.Report(ProblemKind::kOutOfMemory, file, file.c_str());
  }
}

}  // namespace trh2avd
