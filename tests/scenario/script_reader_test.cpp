/*
 * Checks ScriptReader, which steps through a script given to Begin, reading big-endian numbers,
 * zero-ended strings and operands and remembering the last command byte; reads past the end give
 * zero or an empty string.
 */
#include "scenario/script_reader.h"

#include <gtest/gtest.h>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

TEST(ScriptReaderTest, ReadersAreBigEndianAndReadZeroPastTheScript) {
  const auto script = Hex("01 2C 02 00 17 05 'ab'");
  ScriptReader in;
  in.Begin(script);
  // 0x012C = 300 and 0x020017 = 131095. The unterminated string still moves Position to 9, one
  // past the 8-byte script.
  EXPECT_EQ(in.InWord(), 300);
  EXPECT_EQ(in.InTriple(), 131095u);
  EXPECT_EQ(in.InByte(), 5);
  EXPECT_EQ(in.InString(), "ab");  // ends at the script's end
  EXPECT_EQ(in.Position(), 9u);
  EXPECT_EQ(in.InTriple(), 0u);
  EXPECT_EQ(in.InString(), "");
}

TEST(ScriptReaderTest, ValueAndVariableOperands) {
  struct Case {
    const char* bytes;
    int32_t variable;
    bool is_variable;
    int32_t number;
  };
  // The first byte picks the form: 2 adds 1000 to the index, 0, 1 and 3 add nothing, and a value
  // whose first byte is 0 is a constant. 0xFC18 + 1000 = 65536 stays whole as a variable index but
  // wraps to 0 as a value's number.
  for (const Case& c : std::initializer_list<Case>{
           {"00 00 05 00 00 05", 5, false, 5},
           {"02 00 05 01 00 17", 1005, true, 23},
           {"01 00 05 02 00 17", 5, true, 1023},
           {"02 FC 18 02 FC 18", 65536, true, 0},
           {"03 00 05 01 FF FF", 5, true, 65535},
           {"00 00 00 00 FF FF", 0, false, 65535},
       }) {
    const auto script = Hex(c.bytes);
    ScriptReader in;
    in.Begin(script);
    EXPECT_EQ(in.VariableOperand(), c.variable) << c.bytes;
    const Value v = in.ValueOperand();
    EXPECT_EQ(v.is_variable, c.is_variable) << c.bytes;
    EXPECT_EQ(v.number, c.number) << c.bytes;
  }
}

TEST(ScriptReaderTest, SkipAndTheCommandByteJustRead) {
  const auto script = Hex("1F 00 00 05 FF");
  ScriptReader in;
  in.Begin(script);
  EXPECT_EQ(in.ReadCommandByte(), 0x1F);
  in.Skip(3);
  EXPECT_EQ(in.CommandByte(), 0x1F);
  // PeekByte does not advance, so a single Skip reaches the end.
  EXPECT_EQ(in.PeekByte(), 0xFF);
  in.Skip(1);
  EXPECT_TRUE(in.AtScriptEnd());
}

}  // namespace
}  // namespace trh2avd
