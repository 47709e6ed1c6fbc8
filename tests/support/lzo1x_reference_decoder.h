#pragma once
// An LZO1X decoder of the tests' own, written from the stream format and
// kept apart from the library the converter uses, so that reading archives
// back checks the converter's output rather than agreeing with itself.
// Every read and write is bounds-checked; damaged input gives a failure.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trh2avd::test {

struct ReferenceDecodeResult {
  bool ok = false;
  std::vector<uint8_t> data;  // what was restored (up to the failure, when one)
  std::string error;          // why decoding failed
};

// Decodes one whole stream, which must end in its end marker exactly at the
// end of `packed`, restoring at most `max_output` bytes.
ReferenceDecodeResult DecodeLzo1xReference(std::span<const uint8_t> packed, size_t max_output);

}  // namespace trh2avd::test
