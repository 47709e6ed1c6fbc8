/*
 * Runs `avdtool script`. It restores one scenario entry from the archive, takes its bytecode,
 * decodes it, writes it as JSON, reading text or a listing, and then writes a summary line on
 * `err`. A scenario may be given by number, which EntryNameFor turns into its SEEN name. A bad
 * header is only reported. No bytecode, an unreadable stretch or any jump to no command makes the
 * exit code 1.
 */
#include "avdtool/script_command.h"

#include <cstdio>
#include <vector>

#include "avdtool/entry_kind.h"
#include "avdtool/loaded_archive.h"
#include "avdtool/script_json.h"
#include "avdtool/script_listing.h"
#include "avdtool/script_reading.h"
#include "scenario/bytecode_reader.h"

namespace trh2avd::avdtool {
namespace {

// A scenario may be named by its number alone: "1" is "SEEN001.TXT".
std::string EntryNameFor(const std::string& name) {
  // Only one to three digits become a scenario name: "7" gives "SEEN007.TXT", while "0042", "" or
  // "BG" are used as they are.
  if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) return name;
  char entry[16];
  std::snprintf(entry, sizeof entry, "SEEN%03d.TXT", std::stoi(name));
  return entry;
}

}  // namespace

int RunScript(const ScriptOptions& options, std::ostream& out, std::ostream& err) {
  LoadedArchive archive;
  size_t entry = 0;
  std::vector<uint8_t> data;
  if (!RestoreNamedEntry(options.archive_path, EntryNameFor(options.entry_name), EntryKind::kScenario, "scenario",
                         archive, entry, data, err)) {
    return 1;
  }
  const std::string label = EntryLabel(archive.index, entry);
  std::string error;
  // A non-empty error means no code was found, and the span is then not used.
  const std::span<const uint8_t> code = ScenarioBytecode(data, error);
  if (!error.empty()) {
    err << "avdtool: " << label << ": " << error << "\n";
    return 1;
  }
  // A header that disagrees with the entry is told, and the code read all the same.
  const std::string header_fault = CheckScenarioHeader(data);
  if (!header_fault.empty()) err << "avdtool: " << label << ": " << header_fault << "\n";

  const DecodedBytecode decoded = ReadBytecode(code);
  // This name is used both in the output and in the messages on err.
  const std::string shown_name = EscapedEntryName(archive.index.names[entry]);  // ASCII, whatever the name
  const ScriptSource source{shown_name, code.size(), &decoded};
  if (options.json) {
    WriteScriptJson(source, options.text_only, out);
  } else if (options.text_only) {
    WriteReadingText(source, options.width, out);
  } else {
    WriteListing(source, options.width, out);
  }

  // The output is written before this check, so a partial listing shows the commands before the
  // stop, and the error follows on err.
  if (!decoded.complete) {
    std::string where = CodeOffsetText(decoded.error.offset);
    if (decoded.error.offset != decoded.error.command_offset) {
      where += " (in the command at " + CodeOffsetText(decoded.error.command_offset) + ")";
    }
    err << "avdtool: " << shown_name << ": unreadable from code offset " << where << ": "
        << decoded.error.what << "\n";
    return 1;
  }
  // Stray jumps make the run fail even when every byte was read.
  const size_t stray = FindStrayJumps(decoded.commands, code.size()).size();
  err << shown_name << ": " << decoded.commands.size() << " commands, " << code.size()
      << " bytes of code";
  if (stray != 0) err << ", " << stray << (stray == 1 ? " jump" : " jumps") << " to no command";
  err << "\n";
  // The summary line is written only when reading finished.
  return stray == 0 ? 0 : 1;
}

}  // namespace trh2avd::avdtool
