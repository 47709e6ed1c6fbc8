#include "avdtool/list_command.h"

#include <cstdio>

#include "avdtool/display_text.h"
#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "common/bytes.h"

namespace trh2avd::avdtool {
namespace {

std::string Format(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string Ratio(uint64_t packed, uint64_t unpacked) {
  if (unpacked == 0) return "-";
  return Format("%.1f%%", 100.0 * static_cast<double>(packed) / static_cast<double>(unpacked));
}

std::string KindText(const std::string& name, const std::vector<uint8_t>& data) {
  switch (ClassifyEntry(name, data)) {
    case EntryKind::kScenario:
      return "scenario";
    case EntryKind::kPicture: {
      PictureInfo info;
      const bool consistent = ReadPictureInfo(data, info).empty();
      std::string text = Format("picture %ux%u (holds %llux%llu)", info.layout.FullWidth, info.layout.FullHeight,
                                static_cast<unsigned long long>(info.layout.half_width),
                                static_cast<unsigned long long>(info.layout.half_height));
      if (!consistent) return text + " bad header";
      return text + (info.has_opacity ? " opacity" : " opaque");
    }
    case EntryKind::kData:
      break;
  }
  return "data";
}

}  // namespace

int RunList(const std::string& archive_path, std::ostream& out, std::ostream& err) {
  LoadedArchive archive;
  int status = 0;
  if (!LoadArchiveForCommand(archive_path, archive, err, status)) return status;
  std::string error;
  const ArchiveHeader& header = archive.index.header;
  out << "archive    " << archive_path << " (" << archive.file.size() << " bytes)\n";
  out << "signature  "
      << EscapedEntryName(std::string(header.begin() + kProductIdOffset, header.begin() + kProductIdOffset + 8).c_str())
      << "\n";
  for (const FixedHeaderWord& word : kFixedHeaderWords) {
    out << Format("u16 at %-3zu %u\n", word.offset, GetU16LE(header, word.offset));
  }
  out << Format("entries    %u\n", GetU16LE(header, kEntryCountOffset));
  out << "title      " << Cp932ToUtf8(std::span<const uint8_t>(header).subspan(kGameTitleOffset)) << "\n\n";

  out << Format("%-22s %-44s %10s %10s %10s %7s\n", "name", "kind", "offset", "packed", "unpacked", "ratio");
  uint64_t packed_total = 0, unpacked_total = 0;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    const ArchiveDirEntry& record = archive.index.directory[i];
    std::string kind;
    if (archive.Restore(i, data, error)) {
      kind = KindText(archive.index.names[i], data);
    } else {
      kind = "unreadable";
      err << "avdtool: " << error << "\n";
      status = 1;
    }
    out << Format("%-22s %-44s %#10x %10u %10u %7s\n", EscapedEntryName(archive.index.names[i]).c_str(), kind.c_str(),
                  record.DataOffset, record.PackedSize, record.UnpackedSize,
                  Ratio(record.PackedSize, record.UnpackedSize).c_str());
    packed_total += record.PackedSize;
    unpacked_total += record.UnpackedSize;
  }
  out << Format("%-22s %-44s %10s %10llu %10llu %7s\n", "total", Format("%zu entries", archive.EntryCount()).c_str(),
                "", static_cast<unsigned long long>(packed_total), static_cast<unsigned long long>(unpacked_total),
                Ratio(packed_total, unpacked_total).c_str());
  return status;
}

}  // namespace trh2avd::avdtool
