#pragma once
// Archives for the avdtool tests, written by the converter's own writer,
// and the entries they hold: pictures, scenarios and data.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace trh2avd::avdtool::test {

struct NamedEntry {
  std::string name;
  std::vector<uint8_t> data;
};

// A PDT10 entry of a full_width x full_height picture: its half-size
// colours (RGB565) and, when not empty, its opacities.
std::vector<uint8_t> PictureEntry(uint32_t full_width, uint32_t full_height, const std::vector<uint16_t>& colours,
                                  const std::vector<uint8_t>& opacities = {});

// A scenario: the 99-byte header with its length field, then `code`.
std::vector<uint8_t> ScenarioEntry(const std::vector<uint8_t>& code);

// Bytecode of `count` commands that clear the screen (0B 30).
std::vector<uint8_t> ClearScreens(size_t count);

// Entries of every kind with random contents, under random names.
std::vector<NamedEntry> RandomEntries(std::mt19937& rng);

class AvdtoolTest : public ::testing::Test {
 protected:
  // Writes the entries through ArchiveWriter, in order; returns the path.
  std::string WriteArchive(const std::vector<NamedEntry>& entries, const std::string& file = "ZOD298.AVD");
  std::vector<uint8_t> ArchiveBytes(const std::string& path) const { return trh2avd::test::ReadFileBytes(path); }
  std::string Save(const std::string& file, const std::vector<uint8_t>& bytes) const {
    return dir_.Write(file, bytes).string();
  }
  // Runs the built avdtool with `arguments` (after the shell commands
  // `before`, such as a memory limit), keeping its output in out_ and err_;
  // returns its exit status.
  int Run(const std::string& arguments, const std::string& before = "");

  trh2avd::test::TempDir dir_;
  std::string out_, err_;
};

struct Verdict {
  int status = -1;
  std::string out;
  std::string err;
};

Verdict Verify(const std::string& archive);

}  // namespace trh2avd::avdtool::test
