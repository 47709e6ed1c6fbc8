#include "common/text.h"

#include <gtest/gtest.h>

namespace trh2avd {
namespace {

TEST(TextTest, StrUpperChangesExactlyTheBytesOfAsciiLetters) {
  // Bytes 0x61-0x7A change wherever they stand, trail bytes of double-byte
  // characters included; the stored names of the player depend on it.
  std::string text = "main.sio \x82\x61\x83\x7A\x9F\xE0{}`@";
  StrUpper(text);
  EXPECT_EQ(text, "MAIN.SIO \x82\x41\x83\x5A\x9F\xE0{}`@");
}

TEST(TextTest, StripExtensionCutsAtTheFirstDot) {
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"a.b.moe", "a"}, {"BAK_10.MOE", "BAK_10"}, {"NODOT", "NODOT"}, {".hidden", ""}}) {
    std::string text = in;
    StripExtension(text);
    EXPECT_EQ(text, out) << in;
  }
}

TEST(TextTest, LastPathComponent) {
  EXPECT_EQ(LastPathComponent("/a/b/c.dat"), "c.dat");
  EXPECT_EQ(LastPathComponent("c.dat"), "c.dat");
  EXPECT_EQ(LastPathComponent("a\\b.dat"), "a\\b.dat");  // only "/" separates
}

}  // namespace
}  // namespace trh2avd
