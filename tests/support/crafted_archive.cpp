/*
 * Writes LZO1X streams and archive files byte by byte, without the converter's writer.
 * LongRunStream gives a stream of one literal run followed by at most one distance-1 match and the
 * end marker. CraftedArchive lays out the converter's header, a directory whose offsets are taken
 * from the start of the data, and the data. SharedStreamArchive and HugePictureArchive build their
 * records from these two, placing streams where the directory says.
 */
#include "support/crafted_archive.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "archive/archive_format.h"
#include "common/bytes.h"
#include "image/pdt10_entry.h"

namespace trh2avd::test {
namespace {

// A match at distance 1 of `length` bytes (at least 3): opcode 32 with the
// long count (zero bytes worth 255 each, then the rest), and distance bytes 0, 0.
void AppendRun(std::vector<uint8_t>& stream, uint64_t length) {
  // Lengths 3 to 33 fit the opcode's low five bits as length - 2. For example, length 10 gives
  // byte 40.
  if (length <= 33) {
    stream.push_back(static_cast<uint8_t>(32 + length - 2));
  } else {
    // In the long form, each zero byte adds 255 and the final byte carries the rest. Length 300
    // gives zeros = 266 / 255 = 1 and a final byte of 300 - 33 - 255 = 12. The final byte is
    // always 1 to 255, never the zero that would mean another 255.
    stream.push_back(32);
    const uint64_t zeros = (length - 34) / 255;
    stream.insert(stream.end(), zeros, 0);
    stream.push_back(static_cast<uint8_t>(length - 33 - 255 * zeros));
  }
  // Two zero distance bytes give distance 1 and no trailing literals, so every copied byte repeats
  // the one before it.
  stream.push_back(0);
  stream.push_back(0);
}

}  // namespace

std::vector<uint8_t> LongRunStream(std::span<const uint8_t> literals, uint64_t unpacked_size) {
  // A first byte of 17 + n starts the stream with n literals, and 17 + 238 = 255 is the largest a
  // byte holds.
  assert(!literals.empty() && literals.size() <= 238);
  // A match is at least 3 bytes long, so the run is either absent or 3 or more.
  assert(unpacked_size == literals.size() || unpacked_size >= literals.size() + 3);
  std::vector<uint8_t> stream(1 + literals.size());
  stream[0] = static_cast<uint8_t>(17 + literals.size());
  std::copy(literals.begin(), literals.end(), stream.begin() + 1);
  if (unpacked_size > literals.size()) AppendRun(stream, unpacked_size - literals.size());
  for (const uint8_t end : {0x11, 0x00, 0x00}) stream.push_back(end);  // the end of the stream
  return stream;
}

std::vector<uint8_t> CraftedArchive(const std::vector<CraftedRecord>& records, std::span<const uint8_t> data) {
  const ArchiveHeader header = MakeArchiveHeader();
  std::vector<uint8_t> file(header.begin(), header.end());
  // EntryCount is overwritten with the record count, truncated to 16 bits.
  PutU16LE(file, kEntryCountOffset, static_cast<uint16_t>(records.size()));
  const size_t data_start = kArchiveHeaderSize + records.size() * kArchiveDirEntrySize;
  // Resizing zero-fills the directory area, and each slot is then written in place at its fixed
  // offset.
  file.resize(data_start);
  for (size_t i = 0; i < records.size(); ++i) {
    ArchiveDirEntry entry;
    entry.Name = MakeEntryName(records[i].name);
    // `data_at` is made absolute by adding the directory's end, so callers can give offsets into
    // `data` alone.
    entry.DataOffset = static_cast<uint32_t>(data_start + records[i].data_at);
    entry.PackedSize = records[i].packed_size;
    entry.UnpackedSize = records[i].unpacked_size;
    WriteDirEntry(entry, std::span<uint8_t>(file).subspan(kArchiveHeaderSize + i * kArchiveDirEntrySize, kArchiveDirEntrySize));
  }
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

std::vector<uint8_t> SharedStreamArchive(size_t count, uint32_t each) {
  // One stream of 's' followed by copies of it. Every record points at offset 0 with the stream's
  // packed size.
  const std::vector<uint8_t> stream = LongRunStream(std::vector<uint8_t>{'s'}, each);
  std::vector<CraftedRecord> records;
  char name[32];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "S%05zu.DAT", i);
    records.push_back({name, 0, static_cast<uint32_t>(stream.size()), each});
  }
  return CraftedArchive(records, stream);
}

std::vector<uint8_t> HugePictureArchive(uint32_t full_width, uint32_t full_height) {
  std::vector<uint8_t> data;
  std::vector<CraftedRecord> records;
  // Each call appends its stream at the current end of `data` and records that offset. The
  // unpacked size is narrowed to 32 bits for the record.
  const auto add = [&](const char* name, std::span<const uint8_t> literals, uint64_t unpacked_size) {
    const std::vector<uint8_t> stream = LongRunStream(literals, unpacked_size);
    records.push_back({name, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(stream.size()),
                       static_cast<uint32_t>(unpacked_size)});
    data.insert(data.end(), stream.begin(), stream.end());
  };
  // The header bytes are the stream's literals, so this relies on kPdt10HeaderSize being within
  // LongRunStream's 238-byte limit. The rest of the entry repeats the header's last byte.
  const auto picture_header = [](uint32_t width, uint32_t height) {
    std::vector<uint8_t> header(kPdt10HeaderSize, 0);
    std::copy(kPdt10Signature.begin(), kPdt10Signature.end(), header.begin());
    PutU32LE(header, kPdt10WidthOffset, width);
    PutU32LE(header, kPdt10HeightOffset, height);
    return header;
  };
  add("A.PDT", picture_header(4, 2), Pdt10Layout(4, 2).EntryLength(false));
  add("HUGE.PDT", picture_header(full_width, full_height), Pdt10Layout(full_width, full_height).EntryLength(false));
  // The stream holds one 'z' followed by 999 copies of it.
  add("Z.DAT", std::vector<uint8_t>{'z'}, 1000);
  return CraftedArchive(records, data);
}

}  // namespace trh2avd::test
