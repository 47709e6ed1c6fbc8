/*
 * Checks a loaded archive against what the converter writes and what the player needs. Each
 * finding goes to `out` as a "fault:" or "warning:" line and is counted. Verifier::Run calls its
 * checks in a fixed order. CheckExtents must come before CheckContents, because it fills in_file_,
 * which decides which entries are restored. data_ is one restore buffer reused for every entry,
 * and sorted_names_ is built when the first scenario is walked. RunVerify prints the summary line
 * and returns 1 if any fault was found.
 */
#include "avdtool/verify_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "archive/lzo_codec.h"
#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "avdtool/scenario_check.h"
#include "common/bytes.h"
#include "scenario/bytecode_reader.h"
#include "scenario/scenario_format.h"

namespace trh2avd::avdtool {
namespace {


class Verifier {
 public:
  // The archive and stream are held by reference, so both must outlive the Verifier.
  Verifier(const LoadedArchive& archive, std::ostream& out) : archive_(archive), out_(out) {}

  void Run() {
    CheckHeader();
    if (!archive_.directory_fault.empty()) Fault(archive_.directory_fault);
    CheckNames();
    CheckOrder();
    CheckExtents();
    CheckFileLength();
    CheckContents();
  }

  size_t Faults() const { return faults_; }
  size_t Warnings() const { return warnings_; }

 private:
  void Fault(const std::string& text) {
    out_ << "fault: " << text << "\n";
    ++faults_;
  }
  void Warning(const std::string& text) {
    out_ << "warning: " << text << "\n";
    ++warnings_;
  }
  std::string Label(size_t entry) const { return EntryLabel(archive_.index, entry); }
  const ArchiveDirEntry& Record(size_t entry) const { return archive_.index.directory[entry]; }

  // The header must be the one the converter writes, EntryCount aside.
  void CheckHeader() {
    const ArchiveHeader expected = MakeArchiveHeader();
    const ArchiveHeader& header = archive_.index.header;
    if (std::memcmp(header.data(), expected.data(), 8) != 0) Fault("header: the signature is not \"PLUMEX\"");
    // Each u16 that differs is reported with both its value and the converter's.
    for (const size_t at : {size_t{8}, size_t{10}, size_t{14}, size_t{16}}) {
      if (GetU16LE(header, at) != GetU16LE(expected, at)) {
        Fault("header: the u16 at offset " + std::to_string(at) + " is " + std::to_string(GetU16LE(header, at)) +
              ", the converter writes " + std::to_string(GetU16LE(expected, at)));
      }
    }
    for (size_t at = 18; at < 32; ++at) {
      if (header[at] != 0) Fault("header: byte " + std::to_string(at) + " is " + HexText(header[at]) + ", not 0");
    }
    if (std::memcmp(header.data() + 32, expected.data() + 32, kArchiveHeaderSize - 32) != 0) {
      Fault("header: the game title at offset 32 is not the converter's");
    }
  }

  void CheckNames() {
    for (size_t i = 0; i < archive_.EntryCount(); ++i) {
      const ArchiveDirEntry& record = Record(i);
      // The name must end at its first zero, and every byte after that must also be zero.
      const auto terminator = std::find(record.Name.begin(), record.Name.end(), uint8_t{0});
      if (terminator == record.Name.end()) {
        Fault(Label(i) + ": the name field has no terminating zero");
      } else if (std::any_of(terminator, record.Name.end(), [](uint8_t b) { return b != 0; })) {
        Fault(Label(i) + ": the name field is not zero-padded after its name");
      }
      if (archive_.index.names[i].empty()) Fault(Label(i) + ": the name is empty");
      // Only the bytes before the terminator are tested for lower case.
      if (std::any_of(record.Name.begin(), terminator, [](uint8_t b) { return b >= 'a' && b <= 'z'; })) {
        Fault(Label(i) + ": the name has lower-case letters; the player looks names up upper-cased");
      }
      if (record.Type != kEntryType) {
        Fault(Label(i) + ": type is " + std::to_string(record.Type) + ", not " + std::to_string(kEntryType));
      }
    }
  }

  // Sorted by the converter's rule (unsigned bytes), and no name twice.
  void CheckOrder() {
    const auto& directory = archive_.index.directory;
    for (size_t i = 1; i < directory.size(); ++i) {
      // Compares neighbours only, so each place where the order breaks gives one fault.
      if (NameLess(directory[i], directory[i - 1])) {
        Fault(Label(i) + ": out of order, it sorts before entry " + std::to_string(i - 1) + " \"" +
              EscapedEntryName(archive_.index.names[i - 1]) + "\"");
      }
    }
    // Duplicates are found on a sorted copy of the indices, so they are caught even in a directory
    // out of order. Sorted neighbours that are not strictly less are equal. Three entries with the
    // same name give two faults.
    std::vector<size_t> by_name(directory.size());
    std::iota(by_name.begin(), by_name.end(), size_t{0});
    std::stable_sort(by_name.begin(), by_name.end(),
                     [&](size_t a, size_t b) { return NameLess(directory[a], directory[b]); });
    for (size_t k = 1; k < by_name.size(); ++k) {
      if (!NameLess(directory[by_name[k - 1]], directory[by_name[k]])) {
        Fault(Label(by_name[k]) + ": the same name as entry " + std::to_string(by_name[k - 1]));
      }
    }
  }

  // Each entry inside the data area; together they tile it without gaps
  // or overlaps, as the converter appends them one after another.
  void CheckExtents() {
    const uint64_t data_start = archive_.index.DataStart();
    std::vector<size_t> placed;
    // in_file_[i] becomes true only if the extent check passes and the data starts after the
    // directory.
    in_file_.assign(archive_.EntryCount(), false);
    size_t cut_off = 0;  // past the end of a file cut inside its directory
    for (size_t i = 0; i < archive_.EntryCount(); ++i) {
      const std::string fault = CheckEntryExtent(archive_.index, i);
      // The sum is taken in 64 bits, so offset plus size cannot wrap round.
      const bool past_end = uint64_t{Record(i).DataOffset} + Record(i).PackedSize > archive_.file.size();
      // When the directory itself is cut off, entries running past the end are only counted, not
      // listed one by one.
      if (!fault.empty() && past_end && !archive_.directory_fault.empty()) {
        ++cut_off;  // the truncation has been told; one line counts them below
        continue;
      }
      if (!fault.empty()) {
        Fault(fault);
        // Past the end, it cannot be placed; beyond the expansion bound it can.
        if (past_end) continue;
      } else {
        in_file_[i] = true;
      }
      // An entry that fails only the expansion bound still reaches this point and is placed, so
      // its bytes count in the tiling check.
      if (Record(i).DataOffset < data_start) {
        Fault(Label(i) + ": data at " + HexText(Record(i).DataOffset) + " lies inside the header or directory (data starts at " +
              HexText(data_start) + ")");
        in_file_[i] = false;
        continue;
      }
      placed.push_back(i);
    }
    if (cut_off > 0) {
      Fault("the data of " + std::to_string(cut_off) + (cut_off == 1 ? " entry lies" : " entries lie") +
            " past the end of the truncated file");
    }
    // Sorted by offset; the stable sort keeps directory order for equal offsets.
    std::stable_sort(placed.begin(), placed.end(),
                     [&](size_t a, size_t b) { return Record(a).DataOffset < Record(b).DataOffset; });
    // `expected` is the furthest end reached so far, and `previous` is the entry that reached it.
    // Example with data starting at 0x100: A at 0x100, 0x20 long, gives 0x120. B at 0x130 is told
    // as 16 unused bytes at 0x120. B at 0x118 instead overlaps A, which runs to 0x120.
    uint64_t expected = data_start;
    size_t previous = SIZE_MAX;
    for (const size_t i : placed) {
      const uint64_t offset = Record(i).DataOffset;
      const uint64_t end = offset + Record(i).PackedSize;
      if (offset > expected) {
        Fault(Label(i) + ": " + std::to_string(offset - expected) + " unused bytes at " + HexText(expected) +
              " before its data at " + HexText(offset));
      } else if (offset < expected && previous != SIZE_MAX) {
        Fault(Label(i) + ": data at " + HexText(offset) + " overlaps the data of entry " + std::to_string(previous) +
              " \"" + EscapedEntryName(archive_.index.names[previous]) + "\", which runs to " + HexText(expected));
      }
      // An entry lying wholly inside an earlier one does not move `expected`.
      if (end > expected) {
        expected = end;
        previous = i;
      }
    }
  }

  void CheckFileLength() {
    uint64_t expected = archive_.index.DataStart();
    for (const ArchiveDirEntry& record : archive_.index.directory) expected += record.PackedSize;
    // With a directory fault, the truncation is already reported, so no length fault is added.
    if (archive_.directory_fault.empty() && expected != archive_.file.size()) {
      Fault("the file is " + std::to_string(archive_.file.size()) + " bytes; header, directory and data make " +
            std::to_string(expected));
    }
  }

  // A picture whose header no player could hold is a fault as it stands;
  // restoring it could take gigabytes. Only its header is restored.
  bool PictureTooLargeToRestore(size_t entry) {
    const ArchiveDirEntry& record = Record(entry);
    // Called only for entries marked in in_file_, so this range lies within the file.
    const auto packed = std::span<const uint8_t>(archive_.file).subspan(record.DataOffset, record.PackedSize);
    // Only the header's bytes are restored. If fewer come out, the full restore in CheckContents
    // runs and reports the problem.
    if (!Lzo1xRestorePrefix(packed, kPdt10HeaderSize, data_) || data_.size() < kPdt10HeaderSize) return false;
    if (ClassifyEntry(archive_.index.names[entry], data_) != EntryKind::kPicture) return false;
    PictureInfo info;
    ReadPictureInfo(data_, info);
    const std::string fault = CheckPictureSides(info);
    if (fault.empty()) return false;
    Fault(Label(entry) + ": " + fault + "; not restored");
    return true;
  }

  void CheckContents() {
    std::string error;
    for (size_t i = 0; i < archive_.EntryCount(); ++i) {
      // Entries outside the file, and pictures already faulted for their size, are not restored.
      if (!in_file_[i] || PictureTooLargeToRestore(i)) continue;
      if (!archive_.Restore(i, data_, error)) {
        Fault(error);
        continue;
      }
      const std::string& name = archive_.index.names[i];
      switch (ClassifyEntry(name, data_)) {
        case EntryKind::kScenario: {
          const std::string fault = CheckScenarioHeader(data_);
          if (!fault.empty()) Fault(Label(i) + ": " + fault);
          // A scenario larger than the buffer is only a warning, not a fault.
          if (ScenarioExceedsPlayerBuffer(data_)) {
            Warning(Label(i) + ": scenario of " + std::to_string(data_.size()) +
                    " bytes is larger than the player's " + std::to_string(kOutBufferLimit) + "-byte scenario buffer");
          }
          CheckScenarioWalk(i);
          break;
        }
        case EntryKind::kPicture: {
          PictureInfo info;
          const std::string fault = ReadPictureInfo(data_, info);
          if (!fault.empty()) Fault(Label(i) + ": " + fault);
          break;
        }
        case EntryKind::kData:
          break;
      }
    }
  }

  // The bytecode read from its first command to its end, its jumps, and
  // the entries it names.
  void CheckScenarioWalk(size_t entry) {
    std::string error;
    const std::span<const uint8_t> code = ScenarioBytecode(data_, error);
    // A bytecode error comes from the same header that CheckScenarioHeader has just judged.
    if (!error.empty()) return;  // the header's fault is told above
    // The names are sorted once and then used for binary search whenever any scenario names an
    // entry.
    if (sorted_names_.empty()) {
      sorted_names_ = archive_.index.names;
      std::sort(sorted_names_.begin(), sorted_names_.end());
    }
    const auto has_entry = [this](std::string_view name) {
      return std::binary_search(sorted_names_.begin(), sorted_names_.end(), name);
    };
    for (const ScenarioFinding& finding : CheckScenarioCode(code, has_entry)) {
      if (finding.is_fault) {
        Fault(Label(entry) + ": " + finding.text);
      } else {
        Warning(Label(entry) + ": " + finding.text);
      }
    }
  }

  const LoadedArchive& archive_;
  std::ostream& out_;
  std::vector<std::string> sorted_names_;
  size_t faults_ = 0;
  size_t warnings_ = 0;
  std::vector<bool> in_file_;
  std::vector<uint8_t> data_;
};

// For example, "1 entry", "3 entries", "0 faults".
std::string Counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int RunVerify(const std::string& archive_path, std::ostream& out, std::ostream& err) {
  LoadedArchive archive;
  std::string error;
  // If loading fails, no check runs and the exit status is 1.
  if (!LoadArchive(archive_path, archive, error)) {
    err << "avdtool: " << error << "\n";  // one line, not a fault per byte of junk
    return 1;
  }
  Verifier verifier(archive, out);
  verifier.Run();
  err << archive_path << ": " << Counted(archive.EntryCount(), "entry", "entries") << " checked, "
      << Counted(verifier.Faults(), "fault", "faults") << ", " << Counted(verifier.Warnings(), "warning", "warnings") << "\n";
  // Warnings alone still return 0.
  return verifier.Faults() == 0 ? 0 : 1;
}

}  // namespace trh2avd::avdtool
