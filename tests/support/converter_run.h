#pragma once
// Runs the built converter as a user would: a copy of the binary in a
// folder of its own (so the archive and DATA live there), the game folder's
// path on standard input, the C locale so standard output is CP932 bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/archive_reader.h"
#include "support/temp_dir.h"

namespace trh2avd::test {

struct ConverterResult {
  int exit_status = -1;  // or 128 + the signal that ended it
  std::string out;       // standard output, bytes as written
  std::string err;       // standard error
};

// Copies the binary into `converter_folder` unless it is there already;
// returns the copy's path.
std::filesystem::path InstallConverter(const std::filesystem::path& converter_folder);

// Copies the binary into `converter_folder` (once) and runs it there, with
// `arguments` (shell words, quoted by the caller), `before` (shell commands
// run first in the same shell, such as a ulimit) and `runner` (words in
// front of the command, such as a change of user).
ConverterResult RunConverter(const std::filesystem::path& converter_folder, const std::string& stdin_text,
                             const std::string& locale = "C", const std::string& arguments = "",
                             const std::string& before = "", const std::string& runner = "");

// A path as one shell word.
std::string Quoted(const std::string& text);

// Everything the converter prints up to the answer of its folder prompt.
std::string ConverterPreamble();

// A converter folder and a game folder side by side in a fresh folder.
class ConverterFolders : public ::testing::Test {
 protected:
  void SetUp() override;
  bool ConverterHas(const char* name) const { return std::filesystem::exists(converter_ / name); }
  // A game folder with nothing in its (empty) script folder.
  void MakeEmptyGame() const { std::filesystem::create_directories(game_ / "MES"); }
  ConverterResult Convert() { return RunConverter(converter_, game_.string() + "\n"); }
  // The written archive, read back whole and independently; fails the test
  // when it is damaged or an entry is not packed as the LZO library packs it.
  ArchiveContents ReadWrittenArchive() const;
  // The restored data of one entry; fails the test when there is none.
  std::vector<uint8_t> Entry(const ArchiveContents& archive, const std::string& name) const;

  TempDir dir_;
  std::filesystem::path converter_ = dir_.Path() / "converter";
  std::filesystem::path game_ = dir_.Path() / "game";
};

}  // namespace trh2avd::test
