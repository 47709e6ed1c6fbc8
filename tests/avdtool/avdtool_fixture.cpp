/*
 * Builds the inputs for the avdtool tests and the means to run the tool on them. PictureEntry,
 * ScenarioEntry and ClearScreens produce raw entry bytes, and RandomEntries mixes them.
 * WriteArchive packs entries through the converter's ArchiveWriter into the fixture's temporary
 * folder. Run then calls the built binary on that path through a shell. It collects stdout and
 * stderr in files and loads them into out_ and err_. Verify instead calls RunVerify in the same
 * process with string streams, so no binary or shell is involved.
 */
#include "avdtool/avdtool_fixture.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "avdtool/verify_command.h"
#include "common/bytes.h"
#include "platform/console.h"
#include "stages/archive_writer.h"

namespace trh2avd::avdtool::test {

// Builds a 32-byte header with a 5-byte tag, the full width at 12 and height at 16. Offset 28
// holds the colour data's byte length when opacities follow, else 0. Colours are written low byte
// first, then opacities; two colours with two opacities give 4 at 28 and 38 bytes in all.
std::vector<uint8_t> PictureEntry(uint32_t full_width, uint32_t full_height, const std::vector<uint16_t>& colours,
                                  const std::vector<uint8_t>& opacities) {
  std::vector<uint8_t> entry(32, 0);
  std::copy_n("PDT10", 5, entry.begin());
  PutU32LE(entry, 12, full_width);
  PutU32LE(entry, 16, full_height);
  PutU32LE(entry, 28, opacities.empty() ? 0 : static_cast<uint32_t>(2 * colours.size()));
  for (const uint16_t colour : colours) {
    entry.push_back(static_cast<uint8_t>(colour));
    entry.push_back(static_cast<uint8_t>(colour >> 8));
  }
  entry.insert(entry.end(), opacities.begin(), opacities.end());
  return entry;
}

// The zeroed 99-byte header carries the tag, four bytes set to 1 and the code length at 95; code
// starts at 99, so 7 code bytes make a 106-byte entry.
std::vector<uint8_t> ScenarioEntry(const std::vector<uint8_t>& code) {
  std::vector<uint8_t> entry(99 + code.size(), 0);
  std::copy_n("TPC32", 5, entry.begin());
  entry[40] = entry[80] = entry[85] = entry[90] = 1;
  PutU32LE(entry, 95, static_cast<uint32_t>(code.size()));
  std::copy(code.begin(), code.end(), entry.begin() + 99);
  return entry;
}

std::vector<uint8_t> ClearScreens(size_t count) {
  std::vector<uint8_t> code;
  for (size_t i = 0; i < count; ++i) code.insert(code.end(), {0x0B, 0x30});
  return code;
}

std::vector<NamedEntry> RandomEntries(std::mt19937& rng) {
  // rng() % n, so n must be nonzero; the jump case qualifies because its own start is pushed
  // first.
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  std::vector<NamedEntry> entries;
  const uint32_t count = 1 + below(12);
  for (uint32_t i = 0; i < count; ++i) {
    NamedEntry entry;
    char name[32];
    switch (below(3)) {
      case 0: {
        // Each side is 2 to 81 and may be odd; colours cover the halves rounded down, so 5×3 gets
        // 2×1 colours.
        const uint32_t width = 2 * (1 + below(40)) + below(2), height = 2 * (1 + below(30)) + below(2);
        std::vector<uint16_t> colours((width / 2) * (height / 2));
        for (uint16_t& c : colours) c = static_cast<uint16_t>(rng());
        std::vector<uint8_t> opacities;
        if (below(2) == 0) {
          opacities.resize(colours.size());
          for (uint8_t& o : opacities) o = static_cast<uint8_t>(rng());
        }
        // Names come from the index i, so no two entries in one archive share a name.
        std::snprintf(name, sizeof name, "P%u.PDT", i);
        entry = {name, PictureEntry(width, height, colours, opacities)};
        break;
      }
      case 1: {
        // Commands the player reads: clear, assign, text, and jumps to a
        // command already written.
        std::vector<uint8_t> code;
        std::vector<uint32_t> starts;
        for (uint32_t n = below(500); n > 0; --n) {
          // Recording each offset before writing makes every jump target a command's first byte,
          // possibly the jump itself.
          starts.push_back(static_cast<uint32_t>(code.size()));
          switch (below(4)) {
            case 0: code.insert(code.end(), {0x0B, 0x30}); break;
            case 1: code.insert(code.end(), {0x3B, static_cast<uint8_t>(0x10 + below(16)), 0x11}); break;
            case 2: code.insert(code.end(), {0xFF, static_cast<uint8_t>('a' + below(26)), 0x00, 0x01}); break;
            default: {
              const uint32_t target = starts[below(static_cast<uint32_t>(starts.size()))];
              // The target goes in low byte first, then two zero bytes. At most 499 commands of at
              // most 5 bytes keep offsets under 2500, which fits the two bytes.
              code.insert(code.end(), {0x1C, static_cast<uint8_t>(target), static_cast<uint8_t>(target >> 8), 0, 0});
            }
          }
        }
        std::snprintf(name, sizeof name, "SEEN%03u.TXT", i + 1);
        entry = {name, ScenarioEntry(code)};
        break;
      }
      default: {
        // Zero-length data is possible and is packed like any other entry.
        std::vector<uint8_t> data(below(5000));
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
        std::snprintf(name, sizeof name, "DATA%u.BIN", i);
        entry = {name, data};
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

int AvdtoolTest::Run(const std::string& arguments, const std::string& before) {
#ifdef _WIN32
  // The command line is a POSIX shell's; the tests that run the tool so
  // are built on Linux only (tests/CMakeLists.txt).
  ADD_FAILURE() << "Run needs a POSIX shell: " << before << arguments;
  return -1;
#else
  const std::string out_path = dir_.Folder() + "stdout", err_path = dir_.Folder() + "stderr";
  // When `before` is given it is joined with "; " so a limit such as ulimit applies in the same
  // shell as the tool. Both outputs overwrite the same two files on every run.
  const std::string command = (before.empty() ? "" : before + "; ") + "'" + AVDTOOL_BINARY + "' " + arguments +
                              " > '" + out_path + "' 2> '" + err_path + "'";
  const int status = std::system(command.c_str());  // a shell runs the line
  const std::vector<uint8_t> out = trh2avd::test::ReadFileBytes(out_path);
  const std::vector<uint8_t> err = trh2avd::test::ReadFileBytes(err_path);
  out_.assign(out.begin(), out.end());
  err_.assign(err.begin(), err.end());
  // A tool killed by a signal yields -1, apart from its own statuses 0, 1 and 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string AvdtoolTest::WriteArchive(const std::vector<NamedEntry>& entries, const std::string& file) {
  CapturingConsole console;
  ProblemLog problems(console);
  ArchiveWriter writer(problems);
  EXPECT_TRUE(writer.BeginArchive(dir_.Folder()));
  // EXPECT rather than ASSERT, so a refused entry is reported while the archive is still finished
  // and its path returned.
  for (const NamedEntry& entry : entries) EXPECT_GT(writer.AddArchiveEntry(entry.name, entry.data), 0);
  const std::string path = dir_.Folder() + file;
  EXPECT_TRUE(writer.FinishArchive(path));
  return path;
}

Verdict Verify(const std::string& archive) {
  std::ostringstream out, err;
  Verdict verdict;
  verdict.status = RunVerify(archive, out, err);
  verdict.out = out.str();
  verdict.err = err.str();
  return verdict;
}

}  // namespace trh2avd::avdtool::test
