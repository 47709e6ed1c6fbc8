// The converter run on a game folder with character and CG pictures.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/converter_run.h"
#include "support/picture_files.h"
#include "support/scenario_fixture.h"

namespace trh2avd {
namespace {

using test::Colour;
using test::Hex;

class PictureEndToEndTest : public test::ConverterFolders {};

// The worked example's picture, 8 x 3, in grey steps of 32.
std::vector<uint8_t> CodedGreyPicture() {
  std::vector<Colour> palette;
  for (uint8_t i = 0; i < 8; ++i) palette.push_back({static_cast<uint8_t>(32 * i), static_cast<uint8_t>(32 * i), static_cast<uint8_t>(32 * i)});
  return test::CodedMoe(8, 3, {0x00, 0x11, 0x44, 0x50, 0x44, 0x02}, {0, 1, 2, 3, 4, 5, 6, 7}, palette);
}

// An expected PDT entry: the quoted PDT10 text and seven zero bytes, then the given header bytes
// and plane bytes, all written as hex.
std::vector<uint8_t> Pdt(const char* size_and_opacity, const char* planes) {
  return Hex(std::string("'PDT10' 00 00 00 00 00 00 00 ") + size_and_opacity + " " + planes);
}

TEST_F(PictureEndToEndTest, PicturesBecomeHalfSizeEntriesInStageOrder) {
  // A scenario file, so the scenario stage writes SEEN001.TXT for the order check below.
  dir_.Write("game/MES/MAIN.SIO", Hex("33"));
  // Folder and file names mix upper and lower case; every entry name comes out upper-cased, with
  // PDT in place of MOE.
  dir_.Write("game/Char/may_b012.moe", test::RunLengthMoe(2, 2, std::vector<Colour>(4, {255, 255, 255})));
  dir_.Write("game/Char/KAO_F10.MOE", CodedGreyPicture());
  dir_.Write("game/shadow/MAY_B012S.SHW", test::ShadowFile(2, 2, {15, 15, 0, 0}));
  // KAO_F10's entry differs from BG01's, which is made from the same coded picture, only in the
  // field 08 and the extra plane bytes FF FF FF FF.
  dir_.Write("game/shadow/KAO_F0S.SHW", test::ShadowFile(8, 3, std::vector<uint8_t>(24, 15)));
  dir_.Write("game/cg/Bg01.moe", CodedGreyPicture());
  dir_.Write("game/cg/BG02.MOE", test::RunLengthMoe(4, 2, std::vector<Colour>(8, {8, 16, 24})));
  // The DATA folder beside the converter, whose files go into the archive after the pictures.
  dir_.Write("converter/DATA/SYSTEM.DAT", "player data");

  const auto run = Convert();
  EXPECT_EQ(run.exit_status, 0) << run.out;
  const ArchiveContents archive = ReadWrittenArchive();

  EXPECT_EQ(Entry(archive, "BG01.PDT"),
            Pdt("08 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "82 10 8A 52 8A 52 8E 73"));
  EXPECT_EQ(Entry(archive, "BG02.PDT"), Pdt("04 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "81 18 81 18"));
  EXPECT_EQ(Entry(archive, "KAO_F10.PDT"), Pdt("08 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 08 00 00 00",
                                              "82 10 8A 52 8A 52 8E 73 FF FF FF FF"));
  EXPECT_EQ(Entry(archive, "MAY_B012.PDT"), Pdt("02 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00", "EF 7B 7F"));

  // Data lies in the order of the stages: scenarios, characters, CG, DATA.
  std::vector<size_t> order(archive.names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Directory order is not storage order, so the entries are ranked by DataOffset to see where
  // each one's data lies.
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return archive.directory[a].DataOffset < archive.directory[b].DataOffset; });
  std::vector<std::string> by_data;
  for (size_t i : order) by_data.push_back(archive.names[i]);
  // Within a stage, names come in order without regard to case: KAO_F10 before MAY_B012, and Bg01
  // before BG02.
  EXPECT_EQ(by_data, (std::vector<std::string>{"SEEN001.TXT", "KAO_F10.PDT", "MAY_B012.PDT", "BG01.PDT", "BG02.PDT",
                                               "SYSTEM.DAT"}));
}

TEST_F(PictureEndToEndTest, BadPicturesAreReportedAndTheRunGoesOn) {
  // No shadow folder exists, so this character's mask cannot be opened and its picture is left
  // out.
  dir_.Write("game/CHAR/ABCDE0.MOE", test::RunLengthMoe(2, 2, std::vector<Colour>(4, {1, 2, 3})));
  // Five bytes, too short for the coded layout; the run still goes on to write GOOD.PDT.
  dir_.Write("game/CG/BAD.MOE", Hex("4D 4D 44 1A 00"));
  dir_.Write("game/CG/GOOD.MOE", test::RunLengthMoe(2, 2, std::vector<Colour>(4, {1, 2, 3})));
  const auto run = Convert();
  EXPECT_EQ(run.exit_status, 3);  // written, but without two of its pictures
  const std::string game = game_.string() + "/";
  // The message names the mask path built from the character's name, under an upper-case SHADOW
  // folder that does not exist.
  EXPECT_NE(run.out.find("************** Cannot open " + game + "SHADOW/ABCDE0S.SHW.SHW"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("********** Cannot decode " + game + "CG/BAD.MOE : too short\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadWrittenArchive().names, (std::vector<std::string>{"GOOD.PDT"}));
}

}  // namespace
}  // namespace trh2avd
