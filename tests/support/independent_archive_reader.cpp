/*
 * Restores every archive entry with the LZO library's safe decoder after parsing the index with
 * ReadArchiveIndex. Each check is a gtest expectation, so it fails the running test without
 * stopping it. A record whose data runs past the file ends the read, and only the entries before
 * it are returned.
 */
#include "support/independent_archive_reader.h"

#include <gtest/gtest.h>

#include "support/library_lzo.h"

namespace trh2avd::test {

ArchiveContents ReadArchiveIndependently(const std::vector<uint8_t>& file) {
  ArchiveContents archive;
  ArchiveIndex index;
  std::string error;
  EXPECT_TRUE(ReadArchiveIndex(file, index, error)) << error;
  archive.header = index.header;
  for (size_t i = 0; i < index.directory.size(); ++i) {
    const ArchiveDirEntry& record = index.directory[i];
    // The last byte of the name field must be zero, so every stored name ends inside its field.
    EXPECT_EQ(record.Name[kArchiveNameField - 1], 0) << index.names[i];
    // Widening to 64 bits keeps offset plus size from wrapping at 2^32 and passing the check.
    if (uint64_t{record.DataOffset} + record.PackedSize > file.size()) {
      ADD_FAILURE() << index.names[i] << ": data runs past the end of the file";
      return archive;
    }
    LibraryDecodeResult restored = LibraryDecompress(
        std::span<const uint8_t>(file).subspan(record.DataOffset, record.PackedSize), record.UnpackedSize);
    EXPECT_TRUE(restored.ok) << index.names[i] << ": the library's decoder refuses it";
    EXPECT_EQ(restored.data.size(), record.UnpackedSize) << index.names[i];
    archive.directory.push_back(record);
    archive.names.push_back(index.names[i]);
    archive.data.push_back(std::move(restored.data));
  }
  return archive;
}

}  // namespace trh2avd::test
