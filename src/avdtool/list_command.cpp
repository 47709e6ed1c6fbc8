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
      std::string text = Format("picture %ux%u (holds %llux%llu)", info.FullWidth, info.FullHeight,
                                static_cast<unsigned long long>(info.HalfWidth),
                                static_cast<unsigned long long>(info.HalfHeight));
      if (!consistent) return text + " bad header";
      return text + (info.HasOpacity ? " opacity" : " opaque");
    }
    case EntryKind::kData:
      break;
  }
  return "data";
}

}  // namespace

int RunList(const std::string& archive_path, std::ostream& out, std::ostream& err) {
  LoadedArchive archive;
  std::string error;
  if (!LoadArchive(archive_path, archive, error)) {
    err << "avdtool: " << error << "\n";
    return 1;
  }
  int status = 0;
  const ArchiveHeader& header = archive.Index.Header;
  out << "archive    " << archive_path << " (" << archive.File.size() << " bytes)\n";
  out << "signature  " << EscapedEntryName(std::string(header.begin(), header.begin() + 8).c_str()) << "\n";
  out << Format("u16 at 8   %u\nu16 at 10  %u\nentries    %u\nu16 at 14  %u\nu16 at 16  %u\n", GetU16LE(header, 8),
                GetU16LE(header, 10), GetU16LE(header, 12), GetU16LE(header, 14), GetU16LE(header, 16));
  out << "title      " << Cp932ToUtf8(std::span<const uint8_t>(header).subspan(32)) << "\n\n";
  if (!archive.DirectoryFault.empty()) {
    err << "avdtool: " << archive_path << ": " << archive.DirectoryFault << "\n";
    status = 1;
  }

  out << Format("%-22s %-44s %10s %10s %10s %7s\n", "name", "kind", "offset", "packed", "unpacked", "ratio");
  uint64_t packed_total = 0, unpacked_total = 0;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    const ArchiveDirEntry& record = archive.Index.Directory[i];
    std::string kind;
    if (archive.Restore(i, data, error)) {
      kind = KindText(archive.Index.Names[i], data);
    } else {
      kind = "unreadable";
      err << "avdtool: " << error << "\n";
      status = 1;
    }
    out << Format("%-22s %-44s %#10x %10u %10u %7s\n", EscapedEntryName(archive.Index.Names[i]).c_str(), kind.c_str(),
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
