/*
 * Prints an archive's header fields, then one row per directory entry with its kind and its packed
 * and unpacked sizes, then a totals row. RunList loads through LoadArchiveForCommand and restores
 * each entry into one reused buffer so KindText can classify it. Every row is laid out through Row
 * so the size columns line up. A truncated directory or an unreadable entry does not stop the
 * listing: each sets the status to 1 and its row says why.
 */
#include "avdtool/list_command.h"

#include <cstdio>

#include "avdtool/display_text.h"
#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "common/bytes.h"

namespace trh2avd::avdtool {
namespace {

// Formats into a 512-byte line; snprintf cuts longer output at 511 characters.
std::string Format(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// The packed size as a percentage of the unpacked size, with one decimal: 300 of 1200 gives
// "25.0%". An unpacked total of 0 gives "-" rather than dividing by zero.
std::string Ratio(uint64_t packed, uint64_t unpacked) {
  if (unpacked == 0) return "-";
  return Format("%.1f%%", 100.0 * static_cast<double>(packed) / static_cast<double>(unpacked));
}

// Columns of a row: 15 + 1 + 41 + 1 + 10 + 1 + 10 = 79.
constexpr size_t kNameColumns = 15;
constexpr size_t kKindColumns = 41;

// "200×240 picture (from 400×480), opacity": what the entry holds, then
// the picture it was made from.
std::string KindText(const std::string& name, const std::vector<uint8_t>& data) {
  switch (ClassifyEntry(name, data)) {
    case EntryKind::kScenario:
      return "scenario";
    case EntryKind::kPicture: {
      PictureInfo info;
      // An empty fault text from ReadPictureInfo means the header agrees with the entry.
      const bool consistent = ReadPictureInfo(data, info).empty();
      std::string text = Format("%llu\u00D7%llu picture (from %u\u00D7%u)",
                                static_cast<unsigned long long>(info.layout.half_width),
                                static_cast<unsigned long long>(info.layout.half_height), info.layout.FullWidth,
                                info.layout.FullHeight);
      // The text is built before the check, so a bad header still shows the sizes info holds,
      // followed by ", bad header".
      if (!consistent) return text + ", bad header";
      return text + (info.has_opacity ? ", opacity" : "");
    }
    case EntryKind::kData:
      break;
  }
  return "data";
}

std::string Row(const std::string& name, const std::string& kind, const std::string& packed,
                const std::string& unpacked) {
  // A name longer than its column (one with escapes) takes from the kind's
  // spaces, so the sizes stay in their columns.
  return PadToColumns(PadToColumns(name, kNameColumns) + " " + kind, kNameColumns + 1 + kKindColumns) + " " +
         Format("%10s %10s\n", packed.c_str(), unpacked.c_str());
}

}  // namespace

int RunList(const std::string& archive_path, std::ostream& out, std::ostream& err) {
  LoadedArchive archive;
  int status = 0;
  if (!LoadArchiveForCommand(archive_path, archive, err, status)) return status;
  std::string error;
  const ArchiveHeader& header = archive.index.header;
  out << "archive    " << archive_path << " (" << archive.file.size() << " bytes)\n";
  // The signature is the 8 product id bytes, read as a C string, so it ends at the first NUL byte.
  out << "signature  "
      << EscapedEntryName(std::string(header.begin() + kProductIdOffset, header.begin() + kProductIdOffset + 8).c_str())
      << "\n";
  for (const FixedHeaderWord& word : kFixedHeaderWords) {
    out << Format("u16 at %-3zu %u\n", word.offset, GetU16LE(header, word.offset));
  }
  out << Format("entries    %u\n", GetU16LE(header, kEntryCountOffset));
  out << "title      " << Cp932ToUtf8(std::span<const uint8_t>(header).subspan(kGameTitleOffset)) << "\n\n";

  out << Row("name", "kind", "packed", "unpacked");
  uint64_t packed_total = 0, unpacked_total = 0;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    const ArchiveDirEntry& record = archive.index.directory[i];
    std::string kind;
    // Each entry's extent is checked only when the directory is known to be cut off; an entry
    // lying outside the file is not restored.
    if (!archive.directory_fault.empty() && !CheckEntryExtent(archive.index, i).empty()) {
      kind = "cut off";  // the truncation has been told once
      status = 1;
    } else if (archive.Restore(i, data, error)) {
      kind = KindText(archive.index.names[i], data);
    } else {
      kind = "unreadable";
      err << "avdtool: " << error << "\n";
      status = 1;
    }
    out << Row(EscapedEntryName(archive.index.names[i]), kind, std::to_string(record.PackedSize),
               std::to_string(record.UnpackedSize));
    // The totals count every row, cut off and unreadable ones included, using the sizes the
    // directory records.
    packed_total += record.PackedSize;
    unpacked_total += record.UnpackedSize;
  }
  out << Row("total",
             Format("%zu entries, packed to %s", archive.EntryCount(), Ratio(packed_total, unpacked_total).c_str()),
             std::to_string(packed_total), std::to_string(unpacked_total));
  return status;
}

}  // namespace trh2avd::avdtool
