#include "scenario/bytecode_emitter.h"

#include <gtest/gtest.h>

#include "scenario/scenario_translator.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

class EmitterTest : public ::testing::Test {
 protected:
  void SetUp() override { t_.TranslateScenario(); }  // an empty script leaves the header alone
  std::vector<uint8_t> Code() const { return {t_.Output().begin() + 99, t_.Output().end()}; }

  CapturingConsole console_;
  ScenarioTranslator t_{console_};
};

TEST_F(EmitterTest, PackedNumbers) {
  struct Case {
    int32_t value;
    const char* num;
    const char* var;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0, "10", "90"},
           {5, "15", "95"},
           {15, "1F", "9F"},
           {16, "20 01", "A0 01"},
           {41, "29 02", "A9 02"},
           {800, "20 32", "A0 32"},
           {998, "26 3E", "A6 3E"},
           {4095, "2F FF", "AF FF"},
           {4096, "30 00 01", "B0 00 01"},
           {0x12345, "35 34 12", "B5 34 12"},
           {1048576, "40 00 00 01", "C0 00 00 01"},
           {268435456, "50 00 00 00 01", "D0 00 00 00 01"},
           {2147483647, "5F FF FF FF 07", "DF FF FF FF 07"},
           {-1, "5F FF FF FF FF", "DF FF FF FF FF"},
           {-2, "5E FF FF FF FF", "DE FF FF FF FF"},
           {INT32_MIN, "50 00 00 00 F8", "D0 00 00 00 F8"},
       }) {
    SetUp();
    t_.OutNum(c.value);
    EXPECT_EQ(Code(), Hex(c.num)) << c.value;
    SetUp();
    t_.OutVar(c.value);
    EXPECT_EQ(Code(), Hex(c.var)) << c.value;
  }
}

TEST_F(EmitterTest, BytesIntsAndStrings) {
  t_.OutByte(0x1FF);
  t_.OutInt(-2);
  t_.OutStr("");
  t_.OutStr("AB");
  EXPECT_EQ(Code(), Hex("FF FE FF FF FF 00 41 42 00"));
}

TEST_F(EmitterTest, HeaderTemplate) {
  std::vector<uint8_t> header(99, 0);
  header[0] = 'T', header[1] = 'P', header[2] = 'C', header[3] = '3', header[4] = '2';
  header[40] = header[80] = header[85] = header[90] = 1;
  EXPECT_EQ(std::vector<uint8_t>(t_.Output().begin(), t_.Output().end()), header);
}

TEST_F(EmitterTest, OverflowIsReportedPerEmitAndNothingIsDropped) {
  for (size_t i = 99; i < 65536; ++i) t_.OutByte(0);
  EXPECT_EQ(console_.Text(), "");  // ending exactly at the limit is fine
  t_.OutByte(1);
  t_.OutNum(16);
  t_.OutVar(0);
  t_.OutInt(7);
  EXPECT_EQ(console_.Text(),
            "Error : OutBuffer overflow @ OutByte\nError : OutBuffer overflow @ OutNum\n"
            "Error : OutBuffer overflow @ OutNum\nError : OutBuffer overflow @ OutInt\n");
  EXPECT_EQ(t_.OutLen(), 65536u + 1 + 2 + 1 + 4);
  EXPECT_EQ(t_.Output().back(), 0);
}

TEST_F(EmitterTest, StringOverflowIsCheckedBeforeTheStringAndTheStringIsKept) {
  for (size_t i = 99; i < 65536 - 3; ++i) t_.OutByte(0);
  t_.OutStr("AB");  // ends exactly at the limit
  EXPECT_EQ(console_.Text(), "");
  SetUp();
  for (size_t i = 99; i < 65536 - 2; ++i) t_.OutByte(0);
  t_.OutStr("AB");  // one byte beyond
  EXPECT_EQ(console_.Text(), "Error : OutBuffer overflow @ OutStr\n");
  EXPECT_EQ(t_.OutLen(), 65537u);
  EXPECT_EQ(t_.Output()[65534], 'A');
}

TEST_F(EmitterTest, ReadersAreBigEndianAndReadZeroPastTheScript) {
  t_.InBuffer = Hex("01 2C 02 00 17 05 'ab'");
  t_.InPos = 0;
  EXPECT_EQ(t_.InWord(), 300);
  EXPECT_EQ(t_.InTriple(), 131095u);
  EXPECT_EQ(t_.InByte(), 5);
  EXPECT_EQ(t_.InString(), "ab");  // ends at the script's end
  EXPECT_EQ(t_.InPos, 9u);
  EXPECT_EQ(t_.InTriple(), 0u);
  EXPECT_EQ(t_.InString(), "");
}

TEST_F(EmitterTest, ValueAndVariableOperands) {
  struct Case {
    const char* bytes;
    int32_t variable;
    bool is_variable;
    int32_t number;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"00 00 05 00 00 05", 5, false, 5},
           {"02 00 05 01 00 17", 1005, true, 23},
           {"01 00 05 02 00 17", 5, true, 1023},
           {"02 FC 18 02 FC 18", 65536, true, 0},
           {"03 00 05 01 FF FF", 5, true, 65535},
           {"00 00 00 00 FF FF", 0, false, 65535},
       }) {
    t_.InBuffer = Hex(c.bytes);
    t_.InPos = 0;
    EXPECT_EQ(t_.VariableOperand(), c.variable) << c.bytes;
    const Value v = t_.ValueOperand();
    EXPECT_EQ(v.IsVariable, c.is_variable) << c.bytes;
    EXPECT_EQ(v.Number, c.number) << c.bytes;
  }
}

}  // namespace
}  // namespace trh2avd
