// The bytecode reader: every translator's output read back to the commands
// that made it, damaged bytecode stopped with its offset, and random
// scripts of every command read back whole.

#include "scenario/bytecode_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Hex;

// Renders a packed number as text, with a "v" in front when it names a variable. For example,
// value 800 is shown as "v800" as a variable and "800" as a constant, and a negative value keeps
// its sign, so it reads "-1".
std::string Number(const PackedNumber& number) {
  std::string text = number.is_variable ? "v" : "";  // appended: g++ 12 warns falsely on "v" + ...
  text.append(std::to_string(number.value));
  return text;
}

// Writes the value as two uppercase hex digits, so 0x3B becomes "3B". The four-char buffer holds
// the two digits and the terminating zero.
std::string HexByte(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// One line per command: its name, the byte that tells its form where that
// matters, then its operands in order. (Built by appending: g++ 12 warns
// falsely on " " + a string.)
std::string Describe(const DecodedBytecode& decoded) {
  std::string lines;
  for (const ScenarioCommand& c : decoded.commands) {
    std::string line(ScenarioCommandName(c.kind));
    // Appends a separator and then a part. A quoted part is written as two calls, for example
    // add(" '", text) and then add("", "'"), which gives " 'text'".
    auto add = [&line](std::string_view separator, std::string_view part) { line.append(separator).append(part); };
    // For calculations and conditional jumps, the byte shown is what VariableForm gives for the
    // operator or condition when the value is a variable. Otherwise it is the stored byte, so the
    // text tells the two forms apart.
    const auto constant = static_cast<uint8_t>(c.command);
    if (c.kind == ScenarioCommandKind::kCalculation) {
      add(" ", HexByte(c.value_is_variable ? VariableForm(constant) : constant));
    }
    if (c.kind == ScenarioCommandKind::kConditionalJump) {
      add(" ", HexByte(c.value_is_variable ? VariableForm(c.condition) : c.condition));
    }
    if (c.kind == ScenarioCommandKind::kWindow) add(" ", HexByte(c.form));
    // A picture held in a slot is shown as "@" and its number, as in "show @1 0". A picture named
    // directly is shown quoted, as in "show '*' 2".
    if (c.kind == ScenarioCommandKind::kShowPicture || c.kind == ScenarioCommandKind::kPictureList) {
      if (c.picture.is_slot) {
        add(" @", Number(c.picture.slot));
      } else {
        add(" '", c.picture.name), add("", "'");
      }
    }
    // Text is shown only when it is non-empty. So a sound with an empty name reads as just
    // "sound".
    if (!c.text.empty()) add(" '", c.text), add("", "'");
    // The operand groups always come in this order: numbers, then bracketed picture entries with
    // their own numbers, then quoted choices, then jump targets as "->" and a byte offset.
    for (const PackedNumber& number : c.numbers) add(" ", Number(number));
    for (const PictureListEntry& entry : c.pictures) {
      add(" [", entry.name);
      for (const PackedNumber& number : entry.numbers) add(" ", Number(number));
      add("", "]");
    }
    for (std::string_view choice : c.choices) add(" '", choice), add("", "'");
    for (uint32_t target : c.targets) add(" ->", std::to_string(target));
    // Each command ends its line with a newline, so empty code describes as the empty string.
    lines.append(line).append("\n");
  }
  return lines;
}

// A case for ExpectReads. It holds a label shown on failure, the code as Hex text (quoted text
// stands for its own bytes) and the expected Describe output.
struct ReadCase {
  const char* what;
  const char* code;
  const char* commands;
};

// Checks more than the description. The commands must tile the code exactly: the first starts at
// 0, each starts where the one before ended, and the last ends at code.size(). For example, "1C 10
// 00 00 00" is one goto at offset 0 of size 5, and 5 is the code's size.
void ExpectReads(std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    const std::vector<uint8_t> code = Hex(c.code);
    const DecodedBytecode decoded = ReadBytecode(code);
    // A failed read prints the reader's reason and the offset where it stopped, so a wrong case
    // points at its byte.
    EXPECT_TRUE(decoded.complete) << c.what << ": " << decoded.error.what << " at " << decoded.error.offset;
    EXPECT_EQ(Describe(decoded), c.commands) << c.what;
    size_t next = 0;
    for (const ScenarioCommand& command : decoded.commands) {
      EXPECT_EQ(command.offset, next) << c.what;
      next = command.offset + command.size;
    }
    EXPECT_EQ(next, code.size()) << c.what;
  }
}

// Jump targets are four little-endian bytes of absolute offset. "1C 10 00 00 00" is a goto to 16,
// and "2E 00 00 00" in the answers' table is 46.
TEST(BytecodeReaderTest, EachTranslatorsOutputReadsBackToItsCommands) {
  ExpectReads({
      // jumps and variables
      {"local jump", "1C 10 00 00 00", "goto ->16\n"},
      {"scenario jump", "16 01 1C", "scenario 12\n"},
      {"variable from a constant", "57 15 10 15", "range 5 0 5\n"},
      {"variable from a constant 0", "57 15 10 5F FF FF FF FF", "range 5 0 -1\n"},
      {"variable from a variable", "49 20 32 27 01 3D 20 32 11 57 2D 3E 10 A0 32",
       "calc 49 800 23\ncalc 3D 800 1\nrange 1005 0 v800\n"},
      {"the loop sequence",
       "3B 20 32 26 01 3B 10 25 01 49 21 32 A0 32 49 22 32 90 15 28 52 21 32 22 32 29 22 00 00 00 "
       "49 10 20 32 3C 20 32 11 15 28 44 20 32 2C 01 29 09 00 00 00",
       "calc 3B 800 22\ncalc 3B 0 21\ncalc 49 801 v800\ncalc 49 802 v0\nif 52 801 802 ->34\ncalc 49 0 800\n"
       "calc 3C 800 1\nif 44 800 28 ->9\n"},
      // window, title and fixed sequences
      {"game over", "0B 30 59 01 11 4E 4F 00 0B 05 40 11 10 16 01 26 3E",
       "clear\nslot 'NO' 1\nshow @1 0\nscenario 998\n"},
      {"window screen", "16 02 23 3E", "screen 995\n"},
      {"text window", "67 01 2A 1E 1E 27 27 21 09 11 2A 1E 1E 10", "window 01 490 14 631 145 1 490 14 0\n"},
      {"the full window layout",
       "0B 10 'WINDOW' 00 12 64 10 1F 1F 2D 09 29 02 5F FF FF FF FF 25 0A 26 0A 2D 0B "
       "67 02 20 14 10 27 1D 23 02 12 1A 1A 5F FF FF FF FF 10 0B 10 'OTHER_01' 00 12 "
       "67 21 12 10 28 01 28 01 28 01 28 01 10 12 2A 01 21 01 28 01 10 12 11 5F FF FF FF FF 10 "
       "67 21 13 10 28 01 28 01 28 01 28 01 10 12 21 06 21 01 28 01 10 12 11 5F FF FF FF FF 10 "
       "67 01 1A 1A 21 0A 2D 02 10 1A 1A 10",
       "frame 'WINDOW' 2\ntext-frame 15 15 157 41 -1 165 166 189\nwindow 02 320 0 471 35 2 10 10 -1 0\n"
       "frame 'OTHER_01' 2\nwindow 21 2 0 24 24 24 24 0 2 26 17 24 0 2 1 -1 0\n"
       "window 21 3 0 24 24 24 24 0 2 97 17 24 0 2 1 -1 0\nwindow 01 10 10 161 45 0 10 10 0\n"},
      {"title", "59 01 15 58 00 60 04 10 03 16 10 03 15 00", "slot 'X' 5\ntitles 6 5\n"},
      // variables and branches
      {"add", "3C 2D 3E 13", "calc 3C 1005 3\n"},
      {"add a variable's value", "4A 17 2F 3E", "calc 4A 7 1007\n"},
      {"subtract and reset", "3D 15 13 15 28 47 15 10 29 10 00 00 00 3B 15 10",
       "calc 3D 5 3\nif 47 5 0 ->16\ncalc 3B 5 0\n"},
      {"part title", "3B 2F 0F 13 59 01 16 91 E6 82 52 95 94 81 40 00 60 04 10 03 16 10 03 15 00",
       "calc 3B 255 3\nslot '\x91\xE6\x82\x52\x95\x94\x81\x40' 6\ntitles 6 5\n"},
      {"two-way branch", "15 28 3B 15 13 29 0F 00 00 00 1C 00 00 00 00", "if 3B 5 3 ->15\ngoto ->0\n"},
      {"two-way branch on a variable", "15 28 55 15 17 29 00 00 00 00", "if 55 5 7 ->0\n"},
      // text and choices
      {"a speaker and the speech", "FF 81 6B 82 A0 81 6C 00 02 01 FF 81 79 81 7A 82 A2 00 01",
       "name '\x81\x6B\x82\xA0\x81\x6C'\ntext '\x81\x79\x81\x7A\x82\xA2'\n"},
      {"an empty choice", "58 01 27 3E 22 00 23 1E 00 27 3E", "choice 999 999\n"},
      {"three answers", "58 01 27 3E 22 00 FF 'a' 00 00 FF 'bc' 00 00 FF 'd' 00 00 23 1E 03 27 3E "
                        "00 00 00 00 2E 00 00 00 2E 00 00 00",
       "choice 999 999 'a' 'bc' 'd' ->0 ->46 ->46\n"},
      // characters
      {"one slot",
       "0B 30 0B 22 02 40 11 12 03 'MIA_F03' 00 10 10 2F 18 2F 1D 28 07 10 03 'MIA_B051' 00 10 10 2F 18 2F 1D 28 07 10",
       "clear\ncharacters @1 2 [MIA_F03 0 0 399 479 120 0] [MIA_B051 0 0 399 479 120 0]\n"},
      {"no pictures", "0B 30 0B 22 00 40 11 12", "clear\ncharacters @1 2\n"},
      // backgrounds
      {"new background", "0B 30 59 01 11 'BAK_10' 00 0B 05 40 11 12", "clear\nslot 'BAK_10' 1\nshow @1 2\n"},
      {"no background", "0B 30 59 01 11 4E 4F 00 68 01 11 10 10 10 0B 05 2A 00 12",
       "clear\nslot 'NO' 1\nfade 1 0 0 0\nshow '*' 2\n"},
      // music and sounds
      {"music", "0E 01 'BGM_07' 00", "music 'BGM_07'\n"},
      {"music by number", "0E 10 24 06", "music-number 100\n"},
      {"sound effect", "0E 30 'TelephoneRing' 00 0E 30 00", "sound 'TelephoneRing'\nsound\n"},
      {"nothing at all", "", ""},
  });
}

// Packed numbers of every length, read as the emitter writes them.
TEST(BytecodeReaderTest, PackedNumbersOfEveryLength) {
  // The lead byte's high nibble gives the byte count (bits 0x70) and a variable flag (0x80). Its
  // low nibble holds the lowest four bits, and the following bytes add on above them. For example,
  // "35 34 12" is 3 bytes, 5 + 0x34·16 + 0x12·4096 = 74565, and "A0 32" is the variable 0 +
  // 0x32·16 = 800.
  ExpectReads({
      {"1 to 5 bytes", "3B 10 1F 3B 20 01 29 02 3B 35 34 12 5F FF FF FF 07",
       "calc 3B 0 15\ncalc 3B 16 41\ncalc 3B 74565 2147483647\n"},
      {"negative and variable", "3B 5E FF FF FF FF DF FF FF FF FF", "calc 3B -2 v-1\n"},
  });
}

// command_offset is where the failing command began and offset is the byte where reading stopped.
// commands_read counts the commands decoded before it.
struct DamageCase {
  const char* what;
  const char* code;
  size_t command_offset;
  size_t offset;
  const char* error;
  size_t commands_read;
};

// In "0B 30 0B 77", "0B 30" reads as a clear at 0. The next command starts at 2, and its form byte
// 0x77 at 3 is the one rejected, so one command was read.
TEST(BytecodeReaderTest, DamagedBytecodeStopsAtTheByteWithItsReason) {
  const DamageCase cases[] = {
      {"unknown command", "0B 30 42", 2, 2, "unknown command byte 0x42", 1},
      {"unknown form", "0B 30 0B 77", 2, 3, "unknown form 0x77 of the screen command 0x0B", 1},
      {"no packed number", "3B 10 00", 0, 2, "the calculation's operand: 0x00 is no packed number (it says 0 bytes)", 0},
      {"packed number of six bytes", "3B 60", 0, 1, "the calculation's operand: 0x60 is no packed number (it says 6 bytes)", 0},
      {"a number cut by the end", "3B 10 35 34", 0, 2, "the code ends inside the calculation's operand", 0},
      {"a jump cut by the end", "0B 30 1C 01 00 00", 2, 3, "the code ends inside the jump target", 1},
      {"a text without its terminator", "FF 'abc'", 0, 1, "the text has no terminating zero before the code ends", 0},
      {"a text with a wrong end", "FF 'a' 00 07", 0, 3, "the text's end: 0x07, expected 0x01 or 0x02 0x01", 0},
      {"a name without its wait", "FF 'a' 00 02", 0, 4, "the code ends where the name's end should be", 0},
      {"a condition without its brackets", "15 27 3A 10 10 29 00 00 00 00", 0, 1,
       "the conditional jump's opening byte: 0x27, expected 0x28", 0},
      {"an unknown condition", "15 28 3C 10 10 29 00 00 00 00", 0, 2, "unknown condition 0x3C", 0},
      {"a jump table that does not match its answers", "58 01 27 3E 22 00 FF 'a' 00 00 23 1E 02 27 3E", 0, 12,
       "a jump table of 2 targets for 1 answers", 0},
      {"an answer without its end", "58 01 27 3E 22 00 FF 'a' 00 23", 0, 9, "the end of an answer: 0x23, expected 0x00", 0},
      {"a picture list claiming more entries", "0B 22 02 40 11 12 03 'A' 00 10 10 10 10 10 10", 0, 15,
       "the code ends where a picture entry's kind should be", 0},
      {"a picture entry of another kind", "0B 22 01 40 11 12 04", 0, 6, "a picture entry's kind: 0x04, expected 0x03", 0},
      {"a title effect of other bytes", "60 04 10 03 16 11 03 15 00", 0, 5, "the title effect's operand: 0x11, expected 0x10", 0},
  };
  for (const DamageCase& c : cases) {
    const DecodedBytecode decoded = ReadBytecode(Hex(c.code));
    EXPECT_FALSE(decoded.complete) << c.what;
    EXPECT_EQ(decoded.error.command_offset, c.command_offset) << c.what;
    EXPECT_EQ(decoded.error.offset, c.offset) << c.what;
    EXPECT_EQ(decoded.error.what, c.error) << c.what;
    EXPECT_EQ(decoded.commands.size(), c.commands_read) << c.what;
  }
}

// A jump target counts as a place when it is a command's start or the code's end. Here the
// commands sit at 0, 5, 7 and 12 and the end is 12, so jumps to 5 and 12 are fine.
TEST(BytecodeReaderTest, JumpsThatLandOnNoCommand) {
  // goto at 0, clear at 5, goto at 7, end at 12.
  const std::vector<uint8_t> code = Hex("1C 05 00 00 00 0B 30 1C 0C 00 00 00");
  const DecodedBytecode decoded = ReadBytecode(code);
  ASSERT_TRUE(decoded.complete);
  EXPECT_TRUE(FindStrayJumps(decoded.commands, code.size()).empty()) << "a command's start and the end are places";

  // In this code the goto at 0 targets 6, inside the clear at 5, and the goto at 7 targets 13,
  // inside the condition at 12. The condition's target 0xFFFFFFFF lies past everything, so its
  // "inside" is SIZE_MAX.
  const std::vector<uint8_t> stray = Hex("1C 06 00 00 00 0B 30 1C 0D 00 00 00 15 28 3A 10 10 29 FF FF FF FF");
  const DecodedBytecode read = ReadBytecode(stray);
  ASSERT_TRUE(read.complete);
  const std::vector<StrayJump> jumps = FindStrayJumps(read.commands, stray.size());
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[0].command_offset, 0u);
  EXPECT_EQ(jumps[0].target, 6u);
  EXPECT_EQ(jumps[0].inside, 5u);
  EXPECT_EQ(jumps[1].target, 13u);
  EXPECT_EQ(jumps[1].inside, 12u);
  EXPECT_EQ(jumps[2].command_offset, 12u);
  EXPECT_EQ(jumps[2].target, 0xFFFFFFFFu);
  EXPECT_EQ(jumps[2].inside, SIZE_MAX);
}

// ScenarioBytecode gives the code after the 99-byte header and sets error when the header is too
// short or lacks its signature. ExpectedScenario wraps "0B 30", so two code bytes come back.
TEST(BytecodeReaderTest, ScenarioHeaderIsCheckedBeforeTheCode) {
  std::string error;
  const std::vector<uint8_t> scenario = test::ExpectedScenario("0B 30");
  EXPECT_EQ(ScenarioBytecode(scenario, error).size(), 2u);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ScenarioBytecode(std::vector<uint8_t>(98, 0), error).empty());
  EXPECT_EQ(error, "scenario of 98 bytes is shorter than its 99-byte header");
  std::vector<uint8_t> unsigned_scenario = scenario;
  unsigned_scenario[0] = 'X';
  EXPECT_TRUE(ScenarioBytecode(unsigned_scenario, error).empty());
  EXPECT_EQ(error, "scenario does not start with \"TPC32\"");
}

// Random scripts of every command the translators know, with jumps to
// command starts and elsewhere: each translation reads back whole, every
// jump on a command (TranslateScript checks both).
class RandomScript {
 public:
  // Builds source scripts with a fixed seed, so a failing seed can be rerun to give the same
  // script.
  explicit RandomScript(uint32_t seed) : rng_(seed) {}

  // Each call starts from empty state. Jump operands are written as placeholders and patched only
  // after all commands exist, because a target may be a later command's start.
  std::vector<uint8_t> Make(size_t commands) {
    script_.clear();
    starts_.clear();
    jump_operands_.clear();
    for (size_t i = 0; i < commands; ++i) {
      starts_.push_back(script_.size());
      AddCommand();
    }
    // Targets: mostly command starts, some the end, some anywhere.
    for (const size_t at : jump_operands_) {
      // A target usually lands on a random command start. One time in 10 it lands on the script's
      // end, and one time in 20 anywhere from 0 to size + 7, which may be mid-command or past the
      // end. A later pick overrides an earlier one.
      size_t target = starts_[Below(static_cast<uint32_t>(starts_.size()))];
      if (Below(10) == 0) target = script_.size();
      if (Below(20) == 0) target = Below(static_cast<uint32_t>(script_.size() + 8));
      // Targets are stored high byte first, in the same order as Word.
      script_[at] = static_cast<uint8_t>(target >> 8);
      script_[at + 1] = static_cast<uint8_t>(target);
    }
    return script_;
  }

 private:
  // n must not be 0. Make calls it with starts_.size() only when a jump operand exists, which
  // means at least one command was added.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  void Byte(uint32_t value) { script_.push_back(static_cast<uint8_t>(value)); }
  // Writes a 16-bit value high byte first, for example 0x0102 as 01 02.
  void Word(uint32_t value) { Byte(value >> 8), Byte(value); }
  // Records where the operand sits so that Make can patch it, then writes the placeholder 0.
  void Target() {
    jump_operands_.push_back(script_.size());
    Word(0);
  }
  // A bank byte 0 to 2 and an index word. One time in 10 the index is 255, otherwise it is below
  // 2000.
  void Variable() {
    Byte(Below(3));
    Word(Below(10) == 0 ? 255 : Below(2000));
  }
  // A kind byte 0 to 2 and a word. Kind 0 takes any 16-bit value, and the other kinds take one
  // below 3000.
  void Value() {
    const uint32_t kind = Below(3);
    Byte(kind), Word(Below(kind == 0 ? 65536 : 3000));
  }
  // Writes up to 11 units and then the terminating zero. Double-byte strings draw two-byte pairs
  // from kUnits. One time in 8 a lone 0x82 goes before the zero, leaving a two-byte unit cut in
  // half.
  void String(bool double_byte) {
    const size_t length = Below(12);
    static constexpr uint8_t kUnits[][2] = {{0x82, 0xA0}, {0x81, 0x46}, {0x81, 0xA1}, {0x81, 0x63},
                                            {0x81, 0x79}, {0x81, 0x7A}, {0x93, 0xFA}, {'a', '.'}};
    for (size_t i = 0; i < length; ++i) {
      if (double_byte) {
        const auto& unit = kUnits[Below(8)];
        Byte(unit[0]), Byte(unit[1]);
      } else {
        Byte('A' + Below(26));
      }
    }
    if (double_byte && Below(8) == 0) Byte(0x82);  // an odd last byte
    Byte(0);
  }

  // Writes one command byte from kCommands and then its operands. Bytes with no case here (0x09,
  // 0x0B, 0x33, 0x3D, 0x3F) take no operands.
  void AddCommand() {
    static constexpr uint8_t kCommands[] = {0x01, 0x02, 0x03, 0x05, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                            0x14, 0x15, 0x16, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x28,
                                            0x29, 0x32, 0x33, 0x34, 0x35, 0x3C, 0x3D, 0x3E, 0x3F, 0xF0};
    const uint8_t command = kCommands[Below(sizeof kCommands)];
    Byte(command);
    switch (command) {
      case 0x01: Target(); break;
      // Half the time the name is random, which the file list will not hold. Otherwise it is
      // "Main.SIO", which matches the list's "MAIN.SIO" only when the lookup ignores letter case.
      case 0x02:
        if (Below(2)) {
          String(false);
        } else {
          script_.insert(script_.end(), {'M', 'a', 'i', 'n', '.', 'S', 'I', 'O', 0});
        }
        break;
      case 0x03: case 0x14: case 0x15: case 0x16: Variable(); Value(); break;
      case 0x05: Word(Below(65536)); break;
      case 0x07: Word(Below(2)); Word(Below(2) * 0xFFFF); break;
      case 0x08: for (int i = 0; i < 9; ++i) Word(Below(65536)); break;
      case 0x0A:
        if (Below(3) == 0) script_.insert(script_.end(), {0x91, 0xE6, 0x82, 0x52, 0x95, 0x94});
        String(true);
        break;
      case 0x0C: Word(1), Word(2); break;
      // Variable, value and a target, then either 0xFF or a second target and one more byte.
      case 0x1E: case 0x1F: case 0x20: case 0x21: case 0x22: case 0x23:
        Variable(), Value(), Target();
        if (Below(2)) {
          Byte(0xFF);
        } else {
          Target();
          Byte(Below(256));
        }
        break;
      // Up to four pairs of target and double-byte string, closed by 0xFF, so zero pairs give just
      // the 0xFF.
      case 0x28:
        for (uint32_t n = Below(5); n > 0; --n) Target(), String(true);
        Byte(0xFF);
        break;
      case 0x29:
        Variable();
        for (uint32_t n = Below(5); n > 0; --n) Target(), Value();
        Byte(0xFF);
        break;
      case 0x32: case 0x34: Word(Below(60)); break;
      case 0x35: case 0x3E: String(false); break;
      case 0x3C: {
        // Usually 1 or 2 slots, but one time in 8 it is 0 to 3. That reaches the counts the
        // character translator reports as bad.
        const uint32_t slots = Below(8) == 0 ? Below(4) : 1 + Below(2);
        Byte(slots);
        for (uint32_t i = 0; i < slots; ++i) {
          // Each id is 32 bits, high word first. One time in 10 it is a raw random value, which
          // may be negative or past the last character. Otherwise it is below 170000.
          const uint32_t id = Below(10) == 0 ? static_cast<uint32_t>(rng_()) : Below(17) * 10000 + Below(10000);
          Word(id >> 16), Word(id & 0xFFFF);
        }
        break;
      }
      case 0xF0: String(true); break;
      default: break;
    }
  }

  std::mt19937 rng_;
  std::vector<uint8_t> script_;
  // Offsets where each command begins.
  std::vector<size_t> starts_;
  // Offsets of the two-byte jump placeholders that Make patches.
  std::vector<size_t> jump_operands_;
};

// The 300 seeds give scripts of 1 + seed % 60 commands, so 1 to 60. HasFailure also catches
// failures raised inside TranslateScript's own checks, and the loop then stops at the first bad
// seed and names it.
TEST(BytecodeReaderTest, RandomScriptsOfEveryCommandReadBackWhole) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    RandomScript script(seed);
    const test::Translation translation = test::TranslateScript(script.Make(1 + seed % 60), {"MAIN.SIO"});
    ASSERT_FALSE(translation.failed) << "seed " << seed;
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

}  // namespace
}  // namespace trh2avd
