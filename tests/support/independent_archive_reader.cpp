#include "support/independent_archive_reader.h"

#include <gtest/gtest.h>

#include "support/lzo1x_reference_decoder.h"

namespace trh2avd::test {

ArchiveContents ReadArchiveIndependently(const std::vector<uint8_t>& file) {
  ArchiveContents archive;
  ArchiveIndex index;
  std::string error;
  EXPECT_TRUE(ReadArchiveIndex(file, index, error)) << error;
  archive.Header = index.Header;
  for (size_t i = 0; i < index.Directory.size(); ++i) {
    const ArchiveDirEntry& record = index.Directory[i];
    EXPECT_EQ(record.Name[kArchiveNameField - 1], 0) << index.Names[i];
    if (uint64_t{record.DataOffset} + record.PackedSize > file.size()) {
      ADD_FAILURE() << index.Names[i] << ": data runs past the end of the file";
      return archive;
    }
    ReferenceDecodeResult restored = DecodeLzo1xReference(
        std::span<const uint8_t>(file).subspan(record.DataOffset, record.PackedSize), record.UnpackedSize);
    EXPECT_TRUE(restored.ok) << index.Names[i] << ": " << restored.error;
    EXPECT_EQ(restored.data.size(), record.UnpackedSize) << index.Names[i];
    archive.Directory.push_back(record);
    archive.Names.push_back(index.Names[i]);
    archive.Data.push_back(std::move(restored.data));
  }
  return archive;
}

}  // namespace trh2avd::test
