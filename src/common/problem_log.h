#pragma once
// Every problem the run meets goes through one call: it prints the message
// the user knows, exactly as the converter has always printed it, and keeps
// a record (what happened, to which file, whether that file is missing from
// the archive) from which the end of the run tells its outcome.

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace trh2avd {

enum class ProblemKind {
  // Scenario translation; the scenario is still stored.
  kOutBufferOverflow,       // the scenario outgrew the player's 64 KiB
  kJumpPointNotFound,       // a jump to a place that is no command
  kGlobalJumpFileNotFound,  // a jump to a script that is not there
  kBadCharacterNums,        // a character command with a slot count other than 1 or 2
  kBadCharacterId,          // a character id the player has no pictures for
  kBadSoundEffect,          // a sound effect index beyond the table
  kTooManyChoices,          // a choice command with more than 255 choices
  // Scenario translation that stops the run.
  kUnknownCommand,  // a command byte without a translator
  kTooManyScripts,  // more scripts than three digits can number
  // Input files.
  kCannotReadFile,     // a script or data file that opened but could not be read whole
  kCannotReadPicture,  // a picture or mask that could not be read
  kPictureTooShort,    // a picture or mask too short for its layout
  kPictureTooLarge,    // a picture or mask with more pixels than allowed
  kShadowNotFound,     // a character picture whose shadow mask cannot be opened
  kShadowTooSmall,     // a shadow mask smaller than its picture; the rest is transparent
  // The archive.
  kArchiveFull,         // the directory holds no more entries
  kEntryTooLarge,       // an entry larger than the archive's 32-bit sizes
  kCompressionFailed,   // the compressor refused an entry
  kCannotCreate,        // a file of the archive could not be created or renamed
  kCannotWrite,         // a file of the archive could not be written
  kCannotReadTemp,      // the collected data could not be read back
  kArchiveTooLarge,     // the archive would pass its 4 GiB offsets
  // Told on standard error: the console text stays as it always was.
  kTempInUse,         // another conversion holds "tmp.dat"
  kNameCollision,     // two entries of one name: the player finds only one, the other counts as left out
  kCannotOpenFile,    // a file the listing gave that cannot be opened
  kFileTooLarge,      // a file larger than an entry or the archive can still take
  kCannotListFolder,  // a folder that exists but cannot be listed
  kOutOfMemory,       // memory ran out while converting one file
  kEmptyScript,       // a script of no bytes: its number stays unused
  kCount,
};

struct ProblemRecord {
  ProblemKind kind;
  std::string file;    // the file it concerns, as the converter named it
  bool left_out;       // that file is not in the archive because of it
  std::string detail;  // the message as printed (a note without the program's name), for the summary
  size_t count = 1;    // reports of the same kind for the same file in a row
};

class ProblemLog {
 public:
  explicit ProblemLog(Console& console) : console_(console) {}

  // Prints the kind's message, formatted with the details that follow as
  // printf would with MessageFormat(kind), and records it against `file`.
  void Report(ProblemKind kind, std::string_view file, ...);

  // Adds to the summary's text of the last problem (a reason the console
  // message has never shown), or replaces it.
  void AddDetail(std::string_view more);
  void SetDetail(std::string detail);

  const std::vector<ProblemRecord>& Records() const { return records_; }
  // Files that the problems kept out of the archive.
  size_t LeftOutCount() const;
  bool Any() const { return !records_.empty(); }
  Console& Output() { return console_; }

  // The printf format of a kind's console message.
  static const char* MessageFormat(ProblemKind kind);
  // Whether a problem of this kind keeps its file out of the archive.
  static bool LeavesFileOut(ProblemKind kind);
  // Whether its message is a note (standard error) rather than console text.
  static bool IsNote(ProblemKind kind);

 private:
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
