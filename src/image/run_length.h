#pragma once
// The run-length records that both the plain pictures and the shadow masks
// are stored in: a control byte, then one value repeated or several copied.

#include <cstddef>
#include <cstdint>
#include <span>

namespace trh2avd {

// Decodes records from `file` starting at `position` into `out`, values of
// `value_size` bytes each. Stops at an end record (0x00 or 0x80), at the end
// of the file, before a value whose bytes are not wholly in the file, or
// when `out` is full. Returns the number of values written.
size_t DecodeRunRecords(std::span<const uint8_t> file, size_t position, std::span<uint8_t> out,
                        size_t value_size);

}  // namespace trh2avd
