/*
 * Checks DecodeShadowData, which fills a mask with one value per pixel from a 4-byte width and
 * height followed by run-length records. A count below 0x80 repeats the next value, 0x80 plus a
 * count takes that many values literally, and 0x00 or 0x80 ends the records.
 */
#include "image/shadow_decoder.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

TEST(ShadowDecoderTest, Records) {
  struct Case {
    const char* what;
    const char* file;
    const char* values;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"the example", "07 00 01 00 04 0F 83 00 07 0F 00", "0F 0F 0F 0F 00 07 0F"},
           {"0x80 ends like 0x00", "03 00 01 00 01 05 80 01 09", "05 00 00"},
           {"a repeat of one and a literal of one", "02 00 01 00 01 03 81 04", "03 04"},
           {"values cut at the mask's size", "02 00 01 00 7F 0F", "0F 0F"},
           {"a literal past the file's end", "04 00 01 00 84 01 02", "01 02 00 00"},
           {"only the size bytes", "02 00 02 00", "00 00 00 00"},
       }) {
    Mask mask;
    mask.values.assign(16, 0x0E);  // the mask before: none of it may remain
    // Values that are never reached come out as zero, and the mask ends at width * height values
    // however long it was before.
    ASSERT_EQ(DecodeShadowData(Hex(c.file), mask), DecodeStatus::kOk) << c.what;
    EXPECT_EQ(mask.values, Hex(c.values)) << c.what;
  }
}

TEST(ShadowDecoderTest, FileShorterThanItsSizeGivesNone) {
  Mask mask;
  EXPECT_EQ(DecodeShadowData(Hex("02 00 01"), mask), DecodeStatus::kTooShort);
  EXPECT_EQ(DecodeShadowData(Hex("FF FF FF FF"), mask), DecodeStatus::kTooLarge);
}

}  // namespace
}  // namespace trh2avd
