#pragma once
// Every problem the converter reports, one row per kind: its message (a
// printf format), whether it keeps its file out of the archive, where it
// is printed, and how the summary counts it. The compiler checks that the
// rows are complete and in the order of ProblemKind, and every report's
// arguments against its row's format (ProblemLog::Report).

#include <array>
#include <cstddef>
#include <string_view>

namespace trh2avd {

enum class ProblemKind {
  // Scenario translation; the scenario is still stored.
  kOutBufferOverflow,       // the scenario outgrew the player's 64 KiB
  kJumpPointNotFound,       // a jump to a place that is no command
  kGlobalJumpFileNotFound,  // a jump to a script that is not there
  kBadCharacterNums,        // a character command with a slot count other than 1 or 2
  kBadCharacterId,          // a character id the player has no pictures for
  kBadSoundEffect,          // a sound effect index beyond the table
  kTooManyChoices,          // a choice command with more than kMaxChoices choices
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
  kCount,
};

// Where a message is printed: the converter's console text (standard
// output, byte for byte as it always was), or a note on standard error,
// which says whose it is (kProgramPrefix).
enum class MessageChannel { kConsole, kNote };

struct ProblemMessage {
  ProblemKind kind;
  const char* format;
  bool left_out;  // the file it concerns is not in the archive
  MessageChannel channel;
  // How the summary counts it ("1 jump to no command", "2 jumps to no
  // command"); none for those it counts no further.
  const char* noun = nullptr;
  const char* nouns = nullptr;
};

// The console messages are the converter's console text, byte for byte.
inline constexpr std::array<ProblemMessage, static_cast<size_t>(ProblemKind::kCount)> kProblemMessages = [] {
  using enum ProblemKind;
  using enum MessageChannel;
  return std::array<ProblemMessage, static_cast<size_t>(ProblemKind::kCount)>{{
    {kOutBufferOverflow, "Error : OutBuffer overflow @ %s\n", false, kConsole},
    {kJumpPointNotFound, "******************* Jump point (0x%04zx) not found!!!!!\n", false, kConsole,
     "jump to no command", "jumps to no command"},
    {kGlobalJumpFileNotFound, "******************** Error!!! Global jump file (%s) not found\n", false, kConsole,
     "jump to a missing script", "jumps to missing scripts"},
    {kBadCharacterNums, "********** Bad charactor nums : %d\n", false, kConsole, "bad character slot count",
     "bad character slot counts"},
    {kBadCharacterId, "********** Bad charactor ID : %d (%d %d %d)\n", false, kConsole, "unknown character id",
     "unknown character ids"},
    {kBadSoundEffect, "********** Bad sound effect : %d\n", false, kConsole, "unknown sound effect",
     "unknown sound effects"},
    {kTooManyChoices, "********** Too many choices : %zu (the first %zu are kept)\n", false, kConsole,
     "choice list cut to 255", "choice lists cut to 255"},
    {kUnknownCommand, "*************** Unkown Command 0x%02X\n\n", true, kConsole},
    {kTooManyScripts, "********** Too many scripts : %zu (at most %zu can be numbered)\n", true, kConsole},
    {kCannotReadFile, "********** Cannot read %s : %s\n", true, kConsole},
    {kCannotReadPicture, "********** Cannot read %s\n", true, kConsole},
    {kPictureTooShort, "********** Cannot decode %s : too short\n", true, kConsole},
    {kPictureTooLarge, "********** Cannot decode %s : too large\n", true, kConsole},
    // Printed as the converter always has: no line feed, and ".SHW" after a
    // name that already ends in it. Players' scripts compare this text.
    {kShadowNotFound, "************** Cannot open %s.SHW", true, kConsole},
    {kShadowTooSmall, "********** Shadow mask too small : %s (%u x %u for a %u x %u picture)\n", false, kConsole,
     "mask smaller than its picture", "masks smaller than their picture"},
    {kArchiveFull, "********** Archive is full (%zu entries) : %s not added\n", true, kConsole},
    {kEntryTooLarge, "********** Too large for the archive : %s not added\n", true, kConsole},
    {kCompressionFailed, "********** Cannot compress %s : LZO error %d\n", true, kConsole},
    {kCannotCreate, "********** Cannot create %s : %s\n", false, kConsole},
    {kCannotWrite, "********** Cannot write %s : %s\n", false, kConsole},
    {kCannotReadTemp, "********** Cannot read %s : %s\n", false, kConsole},
    {kArchiveTooLarge, "********** Archive would exceed 4 GiB : %s not written\n", false, kConsole},
    {kTempInUse, "%s is in use by another conversion; run again when it has finished\n", false, kNote},
    // Both are in the archive, but the player reaches only one of them.
    {kNameCollision, "two entries named %s, from %s and %s; the player finds only one of them\n", true, kNote,
     "entry of the same name", "entries of the same name"},
    {kCannotOpenFile, "cannot open %s : %s; left out\n", true, kNote},
    {kFileTooLarge, "%s is too large for the archive (%llu bytes); left out\n", true, kNote},
    {kCannotListFolder, "cannot list %s : %s; its files are left out\n", true, kNote},
    {kOutOfMemory, "not enough memory to convert %s; left out\n", true, kNote},
  }};
}();

// A missing, extra or misplaced row does not compile.
consteval bool RowsFollowTheKinds() {
  for (size_t i = 0; i < kProblemMessages.size(); ++i) {
    if (static_cast<size_t>(kProblemMessages[i].kind) != i || kProblemMessages[i].format == nullptr) return false;
    if ((kProblemMessages[i].noun == nullptr) != (kProblemMessages[i].nouns == nullptr)) return false;
  }
  return true;
}
static_assert(RowsFollowTheKinds(), "kProblemMessages needs one row per ProblemKind, in the enum's order");

constexpr const ProblemMessage& MessageOf(ProblemKind kind) { return kProblemMessages[static_cast<size_t>(kind)]; }

}  // namespace trh2avd
