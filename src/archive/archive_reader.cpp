/*
 * Turns archive bytes back into a header, a directory and restored entries, and words the messages
 * that name a faulty entry. ReadArchiveIndex parses the header and the records lying wholly in the
 * file, keeping each name up to its terminator and a running total of claimed unpacked sizes.
 * CheckEntryExtent uses that index to refuse an entry before RestoreEntry allocates anything for
 * it. ReadArchive runs these in directory order and stops at the first failing entry.
 */
#include "archive/archive_reader.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "archive/lzo_codec.h"
#include "common/bytes.h"
#include "common/cp932_decoding.h"

namespace trh2avd {

std::string HexText(uint64_t value) {
  char text[24];
  // The 24-byte buffer holds "0x", the 16 hex digits of the largest uint64_t and the terminator;
  // e.g. 416 gives "0x1A0".
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

namespace {

void AppendEscape(std::string& shown, unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  shown += escape;
}

// The bytes of one CP932 character at the start of `text`: 2 for a lead
// byte with a trail byte after it, else 1.
size_t Cp932CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const bool is_lead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  // A lead byte at the very end counts as one byte, so the trail byte is never read past the view.
  if (!is_lead || text.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(text[1]);
  // Trail bytes are 0x40..0xFC except 0x7F; e.g. 0x82 0xA0 is one 2-byte character, while 0x82
  // 0x20 leaves 0x82 alone.
  return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? 2 : 1;
}

}  // namespace

std::string EscapedEntryName(std::string_view name) {
  std::string shown;
  for (size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    // '\\' and '"' are escaped although printable, since the name is shown between quotes.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      shown += name[at++];
      continue;
    }
    const size_t length = Cp932CharacterLength(name.substr(at));
    // A high byte becomes UTF-8 only when AppendCp932AsUtf8 accepts the whole character; otherwise
    // just this byte is escaped and decoding resumes at the next, so one bad trail byte does not
    // hide its neighbours.
    if (byte >= 0x80 && AppendCp932AsUtf8(name.substr(at, length), shown)) {
      at += length;
      continue;
    }
    AppendEscape(shown, byte);
    ++at;
  }
  return shown;
}

// Bounds what all entries together may claim: the most bytes LZO1X can unpack from a file of this
// size.
uint64_t ArchiveRestorableBound(uint64_t file_size) { return Lzo1xUnpackedBound(file_size); }

bool ReadArchiveIndex(std::span<const uint8_t> file, ArchiveIndex& index, std::string& error) {
  // The index is reset first, so a failed read never leaves records from an earlier call.
  index = {};
  index.file_size = file.size();
  if (file.size() < kArchiveHeaderSize) {
    error = "the file (" + std::to_string(file.size()) + " bytes) is shorter than the " +
            std::to_string(kArchiveHeaderSize) + "-byte header";
    return false;
  }
  std::copy(file.begin(), file.begin() + kArchiveHeaderSize, index.header.begin());
  index.declared_count = GetU16LE(file, kEntryCountOffset);
  // Only whole records after the header count; e.g. a 100-byte file holds (100 - 64) / 32 = 1
  // record, whatever EntryCount declares.
  const size_t whole_records = (file.size() - kArchiveHeaderSize) / kArchiveDirEntrySize;
  const size_t readable = std::min(index.declared_count, whole_records);
  index.directory.reserve(readable);
  index.names.reserve(readable);
  index.claimed_through.reserve(readable);
  uint64_t claimed = 0;
  for (size_t i = 0; i < readable; ++i) {
    const ArchiveDirEntry entry = ReadDirEntry(file.subspan(ArchiveIndex::RecordOffset(i), kArchiveDirEntrySize));
    const auto terminator = std::find(entry.Name.begin(), entry.Name.end(), uint8_t{0});
    index.names.emplace_back(entry.Name.begin(), terminator);
    index.directory.push_back(entry);
    // claimed_through[i] is the sum of UnpackedSize over records 0..i, kept in 64 bits so 65535
    // u32 sizes cannot overflow it.
    claimed += entry.UnpackedSize;
    index.claimed_through.push_back(claimed);
  }
  // The records that were read stay in the index even when this fails.
  if (readable < index.declared_count) {
    error = "the directory of " + std::to_string(index.declared_count) + " records ends at " +
            HexText(index.DataStart()) + ", past the end of the file (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  return true;
}

std::string EntryLabel(const ArchiveIndex& index, size_t entry) {
  return "entry " + std::to_string(entry) + " \"" + EscapedEntryName(index.names[entry]) + "\" (record at " +
         HexText(ArchiveIndex::RecordOffset(entry)) + ")";
}

std::string CheckEntryExtent(const ArchiveIndex& index, size_t entry) {
  const ArchiveDirEntry& record = index.directory[entry];
  // The sum is 64-bit, so an offset near 4 GiB plus its size cannot wrap below the file size.
  const uint64_t end = uint64_t{record.DataOffset} + record.PackedSize;
  if (end > index.file_size) {
    return EntryLabel(index, entry) + ": data at " + HexText(record.DataOffset) + " of " +
           std::to_string(record.PackedSize) + " bytes runs past the end of the file (" +
           std::to_string(index.file_size) + " bytes)";
  }
  if (record.UnpackedSize > Lzo1xUnpackedBound(record.PackedSize)) {
    return EntryLabel(index, entry) + ": unpacked size " + std::to_string(record.UnpackedSize) + " is more than " +
           std::to_string(record.PackedSize) + " packed bytes at " + HexText(record.DataOffset) + " can restore (at most " +
           std::to_string(Lzo1xUnpackedBound(record.PackedSize)) + ")";
  }
  // Each record passes on its own when many name the same packed bytes; a
  // small file would then claim terabytes.
  const uint64_t restorable = ArchiveRestorableBound(index.file_size);
  if (index.claimed_through[entry] > restorable) {
    return EntryLabel(index, entry) + ": with the entries before it, " + std::to_string(index.claimed_through[entry]) +
           " unpacked bytes are more than the file's " + std::to_string(index.file_size) +
           " bytes can restore (at most " + std::to_string(restorable) + "); entries share their packed bytes";
  }
  return {};
}

bool RestoreEntry(std::span<const uint8_t> file, const ArchiveIndex& index, size_t entry,
                  std::vector<uint8_t>& data, std::string& error) {
  // Entry must be below directory.size(); the extent check runs before any allocation for the
  // entry.
  error = CheckEntryExtent(index, entry);
  if (!error.empty()) return false;
  const ArchiveDirEntry& record = index.directory[entry];
  bool restored = false;
  try {
    // The extent check has already placed DataOffset + PackedSize within the file, so the subspan
    // stays inside it.
    restored = Lzo1xDecompress(file.subspan(record.DataOffset, record.PackedSize), record.UnpackedSize, data);
  } catch (const std::bad_alloc&) {
    // An entry too large for the memory there is costs that entry alone.
    error = EntryLabel(index, entry) + ": cannot hold " + std::to_string(record.UnpackedSize) +
            " bytes in memory";
    return false;
  }
  if (!restored) {
    error = EntryLabel(index, entry) + ": data at " + HexText(record.DataOffset) + " of " +
            std::to_string(record.PackedSize) + " bytes does not decompress to its " +
            std::to_string(record.UnpackedSize) + " bytes";
    return false;
  }
  return true;
}

bool ReadArchive(const std::vector<uint8_t>& file, ArchiveContents& contents, std::string& error) {
  contents = {};
  ArchiveIndex index;
  // ReadArchiveIndex fails on a short directory, so every declared record is processed below.
  if (!ReadArchiveIndex(file, index, error)) return false;
  contents.header = index.header;
  for (size_t i = 0; i < index.directory.size(); ++i) {
    // A nonzero 16th byte means the name has no terminator; its names entry would hold all 16
    // bytes, so the archive is refused.
    if (index.directory[i].Name[kArchiveNameField - 1] != 0) {
      error = EntryLabel(index, i) + ": the name is not terminated";
      return false;
    }
    std::vector<uint8_t> data;
    // One failing entry ends the whole read; contents then keeps only the entries restored before
    // it.
    if (!RestoreEntry(file, index, i, data, error)) return false;
    contents.directory.push_back(index.directory[i]);
    contents.names.push_back(index.names[i]);
    contents.data.push_back(std::move(data));
  }
  return true;
}

}  // namespace trh2avd
