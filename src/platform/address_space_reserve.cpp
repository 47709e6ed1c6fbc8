#include "platform/address_space_reserve.h"

#include <sys/mman.h>

namespace trh2avd {

AddressSpaceReserve::AddressSpaceReserve(size_t bytes) : bytes_(bytes) {
  // Inaccessible and never touched: it costs no memory, only the address
  // space that a limit on it counts.
  void* start = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (start != MAP_FAILED) start_ = start;
}

AddressSpaceReserve::~AddressSpaceReserve() {
  if (start_ != nullptr) munmap(start_, bytes_);
}

}  // namespace trh2avd
