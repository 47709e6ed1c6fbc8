#pragma once
// Holds a stretch of address space unused, so that what is started
// meanwhile (threads, each reserving its stack) leaves that much room under
// a memory limit. Nothing is touched; the memory is given back when the
// reserve goes.

#include <cstddef>

namespace trh2avd {

class AddressSpaceReserve {
 public:
  explicit AddressSpaceReserve(size_t bytes);
  ~AddressSpaceReserve();
  AddressSpaceReserve(const AddressSpaceReserve&) = delete;
  AddressSpaceReserve& operator=(const AddressSpaceReserve&) = delete;

  // False when the system would not give that much.
  bool Held() const { return start_ != nullptr; }

 private:
  void* start_ = nullptr;
  size_t bytes_;
};

}  // namespace trh2avd
