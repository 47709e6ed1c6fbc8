/*
 * Runs the converter through a shell and collects what it printed, and provides the fixture that
 * checks the archive it wrote. RunConverter copies the binary into the converter folder once and
 * writes the standard input text to a file beside that folder. It then runs one `sh -c` command
 * that enters the folder, runs `before`, and execs `runner` and `env` with LANGUAGE, DISPLAY and
 * WAYLAND_DISPLAY removed and LC_ALL set. The three streams go to files beside the folder, which
 * are read back and removed. ConverterFolders reads the written archive with the library's decoder
 * and the project's reader, and compares every stored stream with the library's compressor.
 */
#include "support/converter_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/cp932_text.h"
#include "driver/conversion_run.h"
#include "support/independent_archive_reader.h"
#include "support/library_lzo.h"

namespace trh2avd::test {

// Each embedded quote becomes '\'' (close, escaped quote, reopen), so `it's` gives 'it'\''s', one
// shell word whatever the text holds.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A binary already in the folder is kept, so repeated runs in one folder copy it only once.
std::filesystem::path InstallConverter(const std::filesystem::path& converter_folder) {
  const auto binary = converter_folder / "trh2avd";
  if (!std::filesystem::exists(binary)) {
    std::filesystem::copy_file(TRH2AVD_BINARY, binary);
  }
  return binary;
}

ConverterResult RunConverter(const std::filesystem::path& converter_folder, const std::string& stdin_text,
                             const std::string& locale, const std::string& arguments, const std::string& before,
                             const std::string& runner) {
  InstallConverter(converter_folder);
  // The stream files sit beside the converter folder, not in it, named after it: /tmp/x/converter
  // gives /tmp/x/converter.stdin.
  const auto input = converter_folder.parent_path() / (converter_folder.filename().string() + ".stdin");
  const auto output = converter_folder.parent_path() / (converter_folder.filename().string() + ".stdout");
  const auto errors = converter_folder.parent_path() / (converter_folder.filename().string() + ".stderr");
  {
    // The inner scope closes the stream, so the text is flushed to disk before the shell redirects
    // it into the converter.
    std::ofstream in(input, std::ios::binary);
    in << stdin_text;
  }
  // `arguments` is pasted in unquoted, so callers pass shell words. `before` is chained with &&,
  // so a failing command stops the run. `exec` makes the converter, or `runner`, take the shell's
  // place.
  const std::string command = "cd " + Quoted(converter_folder.string()) + " && " + (before.empty() ? "" : before + " && ") +
                              "exec " + runner + " env -u LANGUAGE -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=" + locale + " ./trh2avd " + arguments + " < " +
                              Quoted(input.string()) + " > " + Quoted(output.string()) + " 2> " + Quoted(errors.string());
  // The built command is quoted again as a single word for an inner sh -c, inside the shell that
  // std::system starts.
  const int status = std::system(("sh -c " + Quoted(command)).c_str());
  ConverterResult result;
  // Only a normal exit gives its code. Any other wait status is stored as -1.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(output, std::ios::binary);
  result.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  std::ifstream err(errors, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  std::filesystem::remove(errors);
  return result;
}

// This is built from the same banner and prompt constants the converter prints, plus the fixed
// version text, so a test can compare the start of standard output.
std::string ConverterPreamble() {
  return std::string(kBannerTitle) + "Version 0.68  " + kVersionNotice + "\n\n" + std::string(kBannerInstalled) +
         std::string(kBannerChooseFolder) + std::string(kFolderDialogTitle) + ": \n";
}

void ConverterFolders::SetUp() {
  std::filesystem::create_directories(converter_);
  std::filesystem::create_directories(game_);
}

// The written file is decoded by the library's decoder and then by the project's ReadArchive, and
// both must restore the same data.
ArchiveContents ConverterFolders::ReadWrittenArchive() const {
  const std::vector<uint8_t> file = ReadFileBytes(converter_ / "ZOD298.AVD");
  ArchiveContents archive = ReadArchiveIndependently(file);
  // The project's reader, on our decoder, must agree.
  ArchiveContents through_ours;
  std::string error;
  EXPECT_TRUE(ReadArchive(file, through_ours, error)) << error;
  EXPECT_EQ(through_ours.data, archive.data);
  // Every stream is the one the library's LZO1X-999 makes of the entry.
  for (size_t i = 0; i < archive.directory.size(); ++i) {
    const ArchiveDirEntry& record = archive.directory[i];
    const std::span<const uint8_t> stored = std::span(file).subspan(record.DataOffset, record.PackedSize);
    EXPECT_TRUE(std::ranges::equal(stored, LibraryCompress999(archive.data[i])))
        << archive.names[i] << ": not packed as the library packs it";
  }
  return archive;
}

// This is a linear search. The first entry with the name wins, and a missing name fails the test
// and gives an empty vector.
std::vector<uint8_t> ConverterFolders::Entry(const ArchiveContents& archive, const std::string& name) const {
  for (size_t i = 0; i < archive.names.size(); ++i) {
    if (archive.names[i] == name) return archive.data[i];
  }
  ADD_FAILURE() << "no entry " << name;
  return {};
}

}  // namespace trh2avd::test
