/*
 * Checks the window, ending and title commands 0x05, 0x07, 0x09 and 0x0A byte for byte through the
 * fixture; kFullWindowLayout is what 0x07 emits when both of its word flags are nonzero.
 */
#include "scenario/window_title_commands.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::ExpectTranslations;
using test::TranslateScript;

constexpr const char* kFullWindowLayout =
    "0B 10 'WINDOW' 00 12 "
    "64 10 1F 1F 2D 09 29 02 5F FF FF FF FF 25 0A 26 0A 2D 0B "
    "67 02 20 14 10 27 1D 23 02 12 1A 1A 5F FF FF FF FF 10 "
    "0B 10 'OTHER_01' 00 12 "
    "67 21 12 10 28 01 28 01 28 01 28 01 10 12 2A 01 21 01 28 01 10 12 11 5F FF FF FF FF 10 "
    "67 21 13 10 28 01 28 01 28 01 28 01 10 12 21 06 21 01 28 01 10 12 11 5F FF FF FF FF 10 "
    "67 01 1A 1A 21 0A 2D 02 10 1A 1A 10";

TEST(WindowTitleCommandsTest, TranslateByteExact) {
  // 0x07 reads two words and treats any nonzero one as set, so 0xFFFF acts like 1. A 0x0A title
  // starting with the eight bytes 91 E6 82 52 95 94 81 40 loses them, while the same bytes later
  // in a title stay. An empty title is a single 00 byte in the source.
  ExpectTranslations({
      {"05: the same 17 bytes whatever its operand", "05 12 34",
       "0B 30 59 01 11 4E 4F 00 0B 05 40 11 10 16 01 26 3E"},
      {"07: window screen", "07 00 00 00 01", "16 02 23 3E"},
      {"07: both flags 0", "07 00 00 00 00", "67 01 2A 1E 1E 27 27 21 09 11 2A 1E 1E 10"},
      {"07: only the first flag", "07 00 03 00 00", "67 01 1A 1A 21 0A 2D 02 11 1A 1A 10"},
      {"07: 0xFFFF counts like 1", "07 FF FF 00 00", "67 01 1A 1A 21 0A 2D 02 11 1A 1A 10"},
      {"07: both flags", "07 00 01 FF FF", kFullWindowLayout},
      {"09: ending", "09", "16 02 24 3E"},
      {"0A: plain title", "0A 'AB' 00", "59 01 15 41 42 00 60 04 10 03 16 10 03 15 00"},
      {"0A: empty title", "0A 00 01 00 00", "59 01 15 00 60 04 10 03 16 10 03 15 00 1C 00 00 00 00"},
      {"0A: third part loses its prefix", "0A 91 E6 82 52 95 94 81 40 'X' 00",
       "59 01 15 58 00 60 04 10 03 16 10 03 15 00"},
      {"0A: the prefix later in the title stays", "0A 'A' 91 E6 82 52 95 94 81 40 00",
       "59 01 15 41 91 E6 82 52 95 94 81 40 00 60 04 10 03 16 10 03 15 00"},
      {"0A: the prefix alone gives an empty title", "0A 91 E6 82 52 95 94 00 01 00 00",
       "59 01 15 00 60 04 10 03 16 10 03 15 00 1C 00 00 00 00"},
  });
}

TEST(WindowTitleCommandsTest, FullWindowLayoutIs129Bytes) {
  // Flags 1 and 1 also give the full layout, 129 bytes long.
  EXPECT_EQ(TranslateScript(test::Hex("07 00 01 00 01")).code.size(), 129u);
}

}  // namespace
}  // namespace trh2avd
