#include "image/run_length.h"

#include <algorithm>
#include <cstring>

namespace trh2avd {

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
      for (size_t i = 0; i < runs; ++i, ++written) {
        std::memcpy(out.data() + written * value_size, value, value_size);
      }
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
