#pragma once
// Reads a whole archive back with the LZO library's safe decoder, not the
// converter's own LZO1X code, so a check of the converter's archives does
// not rest on the code that wrote them.

#include <cstdint>
#include <vector>

#include "archive/archive_reader.h"

namespace trh2avd::test {

// Every entry restored; fails the running test when the archive is damaged.
ArchiveContents ReadArchiveIndependently(const std::vector<uint8_t>& file);

}  // namespace trh2avd::test
