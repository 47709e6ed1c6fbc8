// The room held while compression workers start: held when the system has
// it, refused (not faked) when it has not.

#include "platform/address_space_reserve.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace trh2avd {
namespace {

TEST(AddressSpaceReserveTest, HeldWhenThereIsRoomAndRefusedWhenThereIsNot) {
  EXPECT_TRUE(AddressSpaceReserve(size_t{64} << 20).Held());
  EXPECT_FALSE(AddressSpaceReserve(size_t{1} << 62).Held());  // more than any address space
}

}  // namespace
}  // namespace trh2avd
