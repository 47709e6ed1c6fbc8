// Compiled, not run, by the tests of tests/CMakeLists.txt: with CASE 0 it
// must compile; with any other CASE it must not, because the details do not
// match the message's format, or the kind is not a constant.
#include <cstddef>
#include <string>

#include "reporting/problem_log.h"

namespace trh2avd {

void ReportSome(ProblemLog& log, const std::string& path, int number, size_t offset, ProblemKind variable) {
#if CASE == 0
  log.Report(ProblemKind::kPictureTooShort, path, path.c_str());
  log.Report(ProblemKind::kJumpPointNotFound, path, offset);
  log.Report(ProblemKind::kBadCharacterId, path, number, number, number, number);
  (void)variable;
#elif CASE == 1
  log.Report(ProblemKind::kPictureTooShort, path, path);  // a std::string for %s
#elif CASE == 2
  log.Report(ProblemKind::kJumpPointNotFound, path, number);  // an int for %zx
#elif CASE == 3
  log.Report(ProblemKind::kBadCharacterId, path, number, number, number);  // one detail short
#elif CASE == 4
  log.Report(variable, path, number);  // a kind known only at run time
#endif
}

}  // namespace trh2avd
