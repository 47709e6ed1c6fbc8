#include "image/run_length.h"

#include <algorithm>
#include <cstring>

namespace trh2avd {
namespace {

// One value written `runs` times. The value sizes the formats use get a
// fill of their own: a call to memcpy for every pixel of a run cost more
// than the rest of the decoding.
template <size_t kValueSize>
void RepeatFixedValue(uint8_t* out, const uint8_t* value, size_t runs) {
  for (size_t i = 0; i < runs; ++i, out += kValueSize) std::memcpy(out, value, kValueSize);
}

void RepeatValue(uint8_t* out, const uint8_t* value, size_t runs, size_t value_size) {
  switch (value_size) {
    case 1:
      std::memset(out, *value, runs);
      return;
    case 3:
      RepeatFixedValue<3>(out, value, runs);
      return;
    default:
      for (size_t i = 0; i < runs; ++i, out += value_size) std::memcpy(out, value, value_size);
  }
}

}  // namespace

size_t DecodeRunRecords(std::span<const uint8_t> file, size_t position, std::span<uint8_t> out,
                        size_t value_size) {
  const size_t capacity = out.size() / value_size;
  size_t written = 0;
  while (position < file.size()) {
    const uint8_t control = file[position++];
    const size_t count = control & 0x7F;
    if (count == 0) break;  // end record
    if (control < 0x80) {
      // One value, repeated.
      if (file.size() - position < value_size) break;
      const uint8_t* value = file.data() + position;
      position += value_size;
      const size_t runs = std::min(count, capacity - written);
      RepeatValue(out.data() + written * value_size, value, runs, value_size);
      written += runs;
      if (runs < count) break;
    } else {
      // Values copied as they stand.
      const size_t available = (file.size() - position) / value_size;
      const size_t copied = std::min({count, capacity - written, available});
      if (copied > 0) std::memcpy(out.data() + written * value_size, file.data() + position, copied * value_size);
      written += copied;
      position += copied * value_size;
      if (copied < count) break;
    }
  }
  return written;
}

}  // namespace trh2avd
