#include "platform/address_space_reserve.h"

#include <windows.h>

namespace trh2avd {

AddressSpaceReserve::AddressSpaceReserve(size_t bytes) : bytes_(bytes) {
  // Reserved, never committed: no memory, only address space and the
  // commit charge a job object's limit would count.
  start_ = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
}

AddressSpaceReserve::~AddressSpaceReserve() {
  if (start_ != nullptr) VirtualFree(start_, 0, MEM_RELEASE);
}

}  // namespace trh2avd
