/*
 * Tests BytecodeEmitter. Output starts with a fixed header of kScenarioHeaderSize bytes that
 * Code() strips. The tests cover packed numbers and variables, raw bytes, ints and strings, and
 * overflow past kOutBufferLimit. Overflow is reported through ScriptProblemReport into ProblemLog
 * while every byte is still written.
 */
#include "scenario/bytecode_emitter.h"

#include <gtest/gtest.h>

#include "stages/script_problem_report.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

class EmitterTest : public ::testing::Test {
 protected:
  // Names the script the problems are recorded against and empties the output back to its header.
  // Tests call it again to start a fresh case.
  void SetUp() override {
    report_.SetScript("MES/TEST.SIO");
    t_.ResetOutput();
  }
  std::vector<uint8_t> Code() const { return {t_.Output().begin() + kScenarioHeaderSize, t_.Output().end()}; }

  // The members must stay in this order: each is built from a reference to the one above it.
  CapturingConsole console_;
  ProblemLog problems_{console_};
  ScriptProblemReport report_{problems_};
  BytecodeEmitter t_{report_};
};

TEST_F(EmitterTest, PackedNumbers) {
  struct Case {
    int32_t value;
    const char* num;
    const char* var;
  };
  // The first byte holds the count of following bytes plus one in its high nibble and the value's
  // low 4 bits in its low nibble. It is followed by value>>4, little-endian. For example, 41 =
  // 0x29 gives "29 02", and -1 shifts to all ones over four bytes. OutVar sets 0x80 in the first
  // byte.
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
  // Only the low byte of 0x1FF is kept. OutInt writes four bytes little-endian, and OutStr adds a
  // terminating zero, even for "".
  t_.OutByte(0x1FF);
  t_.OutInt(-2);
  t_.OutStr("");
  t_.OutStr("AB");
  EXPECT_EQ(Code(), Hex("FF FE FF FF FF 00 41 42 00"));
}

TEST_F(EmitterTest, HeaderTemplate) {
  std::vector<uint8_t> header(kScenarioHeaderSize, 0);
  header[0] = 'T', header[1] = 'P', header[2] = 'C', header[3] = '3', header[4] = '2';
  // The header is zero except for the five signature bytes and the ones at offsets 40, 80, 85 and
  // 90.
  header[40] = header[80] = header[85] = header[90] = 1;
  EXPECT_EQ(std::vector<uint8_t>(t_.Output().begin(), t_.Output().end()), header);
}

TEST_F(EmitterTest, OverflowIsReportedPerEmitAndNothingIsDropped) {
  // This fills the output exactly up to kOutBufferLimit.
  for (size_t i = kScenarioHeaderSize; i < kOutBufferLimit; ++i) t_.OutByte(0);
  EXPECT_EQ(console_.Text(), "");  // ending exactly at the limit is fine
  t_.OutByte(1);
  t_.OutNum(16);
  t_.OutVar(0);
  t_.OutInt(7);
  // OutVar's overflow is reported under the name OutNum.
  EXPECT_EQ(console_.Text(),
            "Error : OutBuffer overflow @ OutByte\nError : OutBuffer overflow @ OutNum\n"
            "Error : OutBuffer overflow @ OutNum\nError : OutBuffer overflow @ OutInt\n");
  // Bytes past the limit are still counted: the 65536 filled, plus 1, 2 (OutNum(16)), 1
  // (OutVar(0)) and 4.
  EXPECT_EQ(t_.OutLen(), 65536u + 1 + 2 + 1 + 4);
  EXPECT_EQ(t_.Output().back(), 0);
  ASSERT_EQ(problems_.Records().size(), 1u);  // a run of one kind for one file is one record
  EXPECT_EQ(problems_.Records()[0].file, "MES/TEST.SIO");
  EXPECT_EQ(problems_.Records()[0].count, 4u);
  EXPECT_FALSE(problems_.Records()[0].left_out);
}

TEST_F(EmitterTest, StringOverflowIsCheckedBeforeTheStringAndTheStringIsKept) {
  // "AB" with its terminator is three bytes, so starting three before the limit ends exactly on
  // it.
  for (size_t i = kScenarioHeaderSize; i < kOutBufferLimit - 3; ++i) t_.OutByte(0);
  t_.OutStr("AB");  // ends exactly at the limit
  EXPECT_EQ(console_.Text(), "");
  SetUp();
  for (size_t i = kScenarioHeaderSize; i < kOutBufferLimit - 2; ++i) t_.OutByte(0);
  // Starting two before the limit ends one byte over. One report is made before the string, and
  // the string is written anyway.
  t_.OutStr("AB");  // one byte beyond
  EXPECT_EQ(console_.Text(), "Error : OutBuffer overflow @ OutStr\n");
  EXPECT_EQ(t_.OutLen(), 65537u);
  // Offset 65534, two before the limit, holds the string's first byte.
  EXPECT_EQ(t_.Output()[65534], 'A');
}

}  // namespace
}  // namespace trh2avd
