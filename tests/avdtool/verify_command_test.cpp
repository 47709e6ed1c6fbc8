// avdtool verify: clean on what the converter writes; every fault of a
// damaged copy named, with the entry and the offset, and exit status 1.

#include "avdtool/verify_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "avdtool/avdtool_fixture.h"
#include "avdtool/extract_command.h"
#include "avdtool/list_command.h"
#include "avdtool/png_command.h"
#include "avdtool/sheet_command.h"
#include "common/bytes.h"
#include "support/converter_run.h"

namespace trh2avd::avdtool::test {
namespace {

class VerifyCommandTest : public AvdtoolTest {
 protected:
  // Two pictures, a scenario and data: "A.PDT", "B.DAT", "C.PDT", "SEEN001.TXT" in the directory.
  std::string SmallArchive() {
    // Sorted by name, the directory holds A.PDT, B.DAT, C.PDT and SEEN001.TXT as entries 0 to 3.
    // The damage cases address records by these indices.
    return WriteArchive({{"SEEN001.TXT", ScenarioEntry({0x16, 0x01, 0x11})},
                         {"C.PDT", PictureEntry(4, 2, {0xF800, 0x07E0}, {255, 128})},
                         {"A.PDT", PictureEntry(2, 2, {0x001F})},
                         {"B.DAT", std::vector<uint8_t>(300, 'b')}});
  }
};

TEST_F(VerifyCommandTest, ArchivesTheConverterWritesPass) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    std::string file = "R";  // built step by step: g++ 12 warns falsely on "R" + ... + ".AVD"
    file.append(std::to_string(round)).append(".AVD");
    // Each round writes twenty random entries to its own file. Verification must then find
    // nothing: status 0, empty output and a summary of no faults or warnings.
    const Verdict verdict = Verify(WriteArchive(RandomEntries(rng), file));
    EXPECT_EQ(verdict.status, 0) << verdict.out;
    EXPECT_EQ(verdict.out, "");
    EXPECT_NE(verdict.err.find(", 0 faults, 0 warnings\n"), std::string::npos) << verdict.err;
  }
  // An archive with no entries passes too.
  EXPECT_EQ(Verify(WriteArchive({}, "EMPTY.AVD")).status, 0);
}

class VerifySampleTest : public trh2avd::test::ConverterFolders {};

TEST_F(VerifySampleTest, TheBundledSampleGamePasses) {
  std::filesystem::copy(std::filesystem::path(TRH2AVD_SAMPLE_DIR) / "DATA", converter_ / "DATA");
  ASSERT_EQ(trh2avd::test::RunConverter(converter_, std::string(TRH2AVD_SAMPLE_DIR) + "/game\n").exit_status, 0);
  const Verdict verdict = Verify((converter_ / "ZOD298.AVD").string());
  EXPECT_EQ(verdict.status, 0) << verdict.out;
  EXPECT_EQ(verdict.out, "");
  EXPECT_NE(verdict.err.find("7 entries checked, 0 faults, 0 warnings"), std::string::npos) << verdict.err;
}

// what names the case in failure messages, and damage edits the good archive's bytes in place.
// Every one of faults must be a substring of the report.
struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  std::vector<const char*> faults;  // each must appear in the report
};

// Reads the offset where an entry's data starts: the u32 at byte 16 of its 32-byte record, after
// the 64-byte header. For entry 1 that is the u32 at byte 112.
uint32_t DataOffset(const std::vector<uint8_t>& file, size_t entry) { return GetU32LE(file, 64 + 32 * entry + 16); }

TEST_F(VerifyCommandTest, DamagedCopiesNameEveryFault) {
  // Truncation: B.DAT's 300 bytes pack into 10 at 0x10F, ending at 281, so cutting 5 leaves 276. A
  // cut at 64 + 32 + 10 = 106 bytes falls short of the 4 records, which end at 64 + 4 × 32 = 0xC0.
  // The swap exchanges the first two 32-byte records. The u32 at record byte 24 is the unpacked
  // size; 0xC0000000 is 3221225472. Pointing entry 0 at entry 3's data both overlaps them and
  // leaves A.PDT's own bytes unused.
  const std::vector<Damage> cases = {
      {"truncated", [](std::vector<uint8_t>& f) { f.resize(f.size() - 5); },
       {"fault: entry 1 \"B.DAT\" (record at 0x60): data at 0x10F of 10 bytes runs past the end of the file (276 bytes)",
        "fault: the file is 276 bytes; header, directory and data make 281"}},
      {"cut inside the directory", [](std::vector<uint8_t>& f) { f.resize(64 + 32 + 10); },
       {"fault: the directory of 4 records ends at 0xC0, past the end of the file (106 bytes)",
        "fault: entry 0 \"A.PDT\" (record at 0x40): data at 0x"}},
      {"flipped byte in compressed data", [](std::vector<uint8_t>& f) { f[DataOffset(f, 1)] = 0x40; },
       {"fault: entry 1 \"B.DAT\" (record at 0x60): data at 0x", "does not decompress to its 300 bytes"}},
      {"two records swapped",
       [](std::vector<uint8_t>& f) { std::swap_ranges(f.begin() + 64, f.begin() + 96, f.begin() + 96); },
       {"fault: entry 1 \"A.PDT\" (record at 0x60): out of order, it sorts before entry 0 \"B.DAT\""}},
      {"offset past the end", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 32 * 3 + 16, 0x7FFFFF00); },
       {"fault: entry 3 \"SEEN001.TXT\" (record at 0xA0): data at 0x7FFFFF00 of",
        "runs past the end of the file", "unused bytes"}},
      {"gigabytes from a few bytes", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 32 * 1 + 24, 0xC0000000); },
       {"fault: entry 1 \"B.DAT\" (record at 0x60): unpacked size 3221225472 is more than"}},
      {"overlapping entries", [](std::vector<uint8_t>& f) { PutU32LE(f, 64 + 16, DataOffset(f, 3)); },
       {"overlaps the data of entry", "unused bytes"}},
      {"equal names", [](std::vector<uint8_t>& f) { std::copy_n("A.PDT", 5, f.begin() + 64 + 32); },
       {"fault: entry 1 \"A.PDT\" (record at 0x60): the same name as entry 0"}},
      {"header fields", [](std::vector<uint8_t>& f) { f[0] = 'Q'; PutU16LE(f, 8, 1); f[40] = 0; },
       {"fault: header: the signature is not \"PLUMEX\"",
        "fault: header: the u16 at offset 8 is 1, the converter writes 1613",
        "fault: header: the game title at offset 32 is not the converter's"}},
      {"more entries than the file has", [](std::vector<uint8_t>& f) { PutU16LE(f, 12, 9); },
       {"fault: the directory of 9 records"}},
  };
  // Each case damages a fresh copy of the same good archive.
  const std::vector<uint8_t> good = ArchiveBytes(SmallArchive());
  for (const Damage& c : cases) {
    std::vector<uint8_t> file = good;
    c.damage(file);
    const std::string path = Save("damaged.avd", file);
    const Verdict verdict = Verify(path);
    EXPECT_EQ(verdict.status, 1) << c.what;
    for (const char* fault : c.faults) {
      EXPECT_NE(verdict.out.find(fault), std::string::npos) << c.what << ": no \"" << fault << "\" in\n" << verdict.out;
    }
    // The summary must not report zero faults.
    EXPECT_EQ(verdict.err.find(" 0 faults"), std::string::npos) << c.what << ": " << verdict.err;

    // The other commands read the same damaged copy without harm.
    std::ostringstream sink;
    // Each result is ignored; these calls only have to return on the damaged copy. force is true,
    // so each case overwrites the outputs of the one before.
    RunList(path, sink, sink);
    RunExtract({path, {}, dir_.Folder() + "out", true}, sink);
    RunPng({path, "C.PDT", dir_.Folder() + "c.png", true}, sink);
    RunSheet({path, dir_.Folder() + "sheet.png", true}, sink);
  }
}

TEST_F(VerifyCommandTest, LyingPictureAndScenarioHeadersAreFaults) {
  // The u32 at byte 12 is the width, and 400 makes 200 values a row. The header then asks for 32 +
  // 200 × 1 × 2 = 432 bytes, while the entry holds 32 + 2 × 2 = 36.
  std::vector<uint8_t> wide = PictureEntry(4, 2, {1, 2});
  PutU32LE(wide, 12, 400);  // 200 values a row: more than the entry holds
  std::vector<uint8_t> odd_opacity = PictureEntry(4, 2, {1, 2}, {9, 9});
  // The u32 at byte 28 is the opacity field, for which the expected message allows only 0 or 4.
  PutU32LE(odd_opacity, 28, 3);
  std::vector<uint8_t> scenario = ScenarioEntry({0x16, 0x02, 0x11});
  // The u32 at byte 95 of the 99-byte scenario header is the length field. The entry has 3 code
  // bytes, so a field of 4 is wrong.
  PutU32LE(scenario, 95, 4);
  const Verdict verdict = Verify(WriteArchive({{"WIDE.PDT", wide},
                                               {"ODD.PDT", odd_opacity},
                                               {"SHORT.PDT", std::vector<uint8_t>{'P', 'D', 'T', '1', '0'}},
                                               {"SEEN001.TXT", scenario},
                                               {"SEEN002.TXT", ScenarioEntry(ClearScreens(35000))}}));
  EXPECT_EQ(verdict.status, 1);
  // Sorted by name, the entries run ODD, SEEN001, SEEN002, SHORT, WIDE as 0 to 4. SEEN002 is 35000
  // two-byte clear commands plus the header, 70099 bytes, which is over 65536 but only a warning.
  for (const char* fault : {
           "fault: entry 4 \"WIDE.PDT\" (record at 0xC0): picture header says 400x2 without opacity plane, 432 bytes, "
           "but the entry holds 36\n",
           "fault: entry 0 \"ODD.PDT\" (record at 0x40): picture header of 4x2 has opacity field 3, neither 0 nor 4",
           "fault: entry 3 \"SHORT.PDT\" (record at 0xA0): picture of 5 bytes is shorter than its 32-byte header\n",
           "fault: entry 1 \"SEEN001.TXT\" (record at 0x60): scenario length field is 4, but 102 bytes less the "
           "99-byte header are 3\n",
           "warning: entry 2 \"SEEN002.TXT\" (record at 0x80): scenario of 70099 bytes is larger than the player's "
           "65536-byte scenario buffer\n"}) {
    EXPECT_NE(verdict.out.find(fault), std::string::npos) << fault << "\nnot in\n" << verdict.out;
  }
  EXPECT_NE(verdict.err.find("5 entries checked, 4 faults, 1 warning\n"), std::string::npos) << verdict.err;
}

TEST_F(VerifyCommandTest, ALargeScenarioAloneIsOnlyAWarning) {
  const Verdict verdict = Verify(WriteArchive({{"SEEN001.TXT", ScenarioEntry(ClearScreens(35000))}}));
  // A warning alone leaves the status at 0.
  EXPECT_EQ(verdict.status, 0);
  EXPECT_NE(verdict.out.find("warning: "), std::string::npos);
}

TEST_F(VerifyCommandTest, FilesThatAreNoArchive) {
  // 63 bytes is one short of the 64-byte header, and the report names the file's own path.
  EXPECT_EQ(Verify(Save("short.avd", std::vector<uint8_t>(63, 0))).out,
            "fault: " + dir_.Folder() + "short.avd: the file (63 bytes) is shorter than the 64-byte header\n");
  EXPECT_EQ(Verify(dir_.Folder() + "missing.avd").status, 1);
}

}  // namespace
}  // namespace trh2avd::avdtool::test
