// avdtool: looks into a ZOD298.AVD archive without ever writing to it.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>

#include "avdtool/extract_command.h"
#include "avdtool/list_command.h"
#include "avdtool/png_command.h"
#include "avdtool/script_command.h"
#include "avdtool/sheet_command.h"
#include "avdtool/verify_command.h"
#include "platform/program_arguments.h"

namespace {

// Printed for both -V and --version, through the CallForVersion handler below.
constexpr const char* kVersion = "0.68";
// Every line of the help fits a terminal of 80 columns.
constexpr size_t kHelpColumn = 24;
// The exit status for anything CLI11 rejects while parsing; statuses 0 and 1 come from the
// commands, as the footer says.
constexpr int kExitBadCommandLine = 2;

int Main(int argc, char** argv) {
  using namespace trh2avd::avdtool;
  CLI::App app{"Lists, checks and unpacks a ZOD298.AVD archive; the archive is only read.", "avdtool"};
  // Exactly one command must be given; none, or more than one, is a parse error and exits with 2.
  app.require_subcommand(1);
  // Options start with "-" on every system: on Windows "/" starts a path.
  app.allow_windows_style_options(false);
  app.set_version_flag("-V,--version", std::string("avdtool ") + kVersion);
  // Sets the width of the help column that holds option names; descriptions start after it.
  app.get_formatter()->column_width(kHelpColumn);
  app.footer("Exit status: 0 done, 1 a fault found or a file not written, 2 bad command line.\n"
             "\"avdtool COMMAND -h\" explains a command.");
  // Set by whichever command's callback runs. CLI11 runs that callback inside parse, so status is
  // final once parse returns.
  int status = 0;

  std::string list_archive;
  // Each command's ARCHIVE is required, so a missing path is a parse error rather than an empty
  // path.
  CLI::App* list = app.add_subcommand("list", "The header's fields, one row per entry, totals.");
  list->add_option("ARCHIVE", list_archive, "The archive")->required();
  // The callbacks capture status and the options by reference, so these locals must outlive
  // app.parse, which they do within Main.
  list->callback([&] { status = RunList(list_archive, std::cout, std::cerr); });

  std::string verify_archive;
  CLI::App* verify = app.add_subcommand("verify", "Every fault the player would trip on; exit 1 when any.");
  verify->add_option("ARCHIVE", verify_archive, "The archive")->required();
  verify->callback([&] { status = RunVerify(verify_archive, std::cout, std::cerr); });

  // CLI11 fills the options structs as it parses, before the command's callback reads them.
  ExtractOptions extract_options;
  CLI::App* extract = app.add_subcommand("extract", "Entries as files; bytes of a name that could leave the\n"
                                                     "folder become %XX.");
  extract->add_option("ARCHIVE", extract_options.archive_path, "The archive")->required();
  extract->add_option("NAME", extract_options.names,
                      "Entries to extract, or shell wildcards such as '*.PDT'\n(default: all)");
  extract->add_option("-o,--output", extract_options.output_folder, "Output folder (default: .)")->type_name("DIR");
  extract->add_flag("-f,--force", extract_options.force, "Overwrite existing files");
  extract->add_flag("-q,--quiet", extract_options.quiet, "Name no file written; problems only");
  extract->callback([&] { status = RunExtract(extract_options, std::cerr); });

  PngOptions png_options;
  CLI::App* png = app.add_subcommand("png", "One picture as an RGBA PNG of the half size it holds.");
  png->add_option("ARCHIVE", png_options.archive_path, "The archive")->required();
  png->add_option("NAME", png_options.entry_name, "The picture entry, e.g. BG_01.PDT")->required();
  png->add_option("-o,--output", png_options.output_path, "Output file (default: the name with .png)")
      ->type_name("FILE");
  png->add_flag("-f,--force", png_options.force, "Overwrite an existing file");
  png->callback([&] { status = RunPng(png_options, std::cerr); });

  SheetOptions sheet_options;
  CLI::App* sheet = app.add_subcommand("sheet", "Every picture as a thumbnail with its name, on pages.");
  sheet->add_option("ARCHIVE", sheet_options.archive_path, "The archive")->required();
  sheet->add_option("-o,--output", sheet_options.output_path,
                    "The pages' name: sheet.png writes sheet-001.png,\nsheet-002.png, ... (default: sheet.png)")
      ->type_name("FILE");
  sheet->add_option("--per-page", sheet_options.per_page, "Pictures on one page (default: 100)")
      ->check(CLI::Range(size_t{1}, size_t{65535}).description(""))
      ->type_name("N");
  sheet->add_option("--thumbnail", sheet_options.thumbnail,
                    "The longer side of a thumbnail in pixels, 16 to 4096\n(default: 160)")
      ->check(CLI::Range(uint64_t{16}, uint64_t{4096}).description(""))
      ->type_name("PIXELS");
  sheet->add_flag("-f,--force", sheet_options.force, "Overwrite an existing file");
  sheet->callback([&] { status = RunSheet(sheet_options, std::cerr); });

  ScriptOptions script_options;
  CLI::App* script = app.add_subcommand(
      "script", "One scenario read back: a command a line, UTF-8 texts.");
  script->add_option("ARCHIVE", script_options.archive_path, "The archive")->required();
  script->add_option("NAME", script_options.entry_name, "The scenario, e.g. SEEN001.TXT or 1")->required();
  script->add_flag("--text", script_options.text_only, "Only texts, names, titles, choices");
  script->add_flag("--json", script_options.json, "The same as JSON");
  script->add_option("-w,--width", script_options.width, "Columns to fit (default 80; 0: any)");
  script->callback([&] { status = RunScript(script_options, std::cout, std::cerr); });

  // Parsing also runs the chosen command, so an exception thrown by a command reaches these same
  // handlers.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);  // the subcommand's, after "COMMAND -h"
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("avdtool %s\n", kVersion);
    return 0;
  } catch (const CLI::ParseError& error) {
    // CLI11's message may end in newlines; they are removed so the hint follows on the same line.
    std::string message = error.what();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::fprintf(stderr, "avdtool: %s (see avdtool --help)\n", message.c_str());
    return kExitBadCommandLine;
  } catch (const std::exception& error) {
    // Entries that memory cannot hold are faults of their own; this is what
    // is left (memory running out for the tool itself).
    std::cerr << "avdtool: " << error.what() << "\n";
    // This gives status 1, the same as a fault found, not 2.
    return 1;
  }
  // Reached only when parse returned normally, so status holds the result of the command's
  // callback.
  return status;
}

}  // namespace

#ifdef _WIN32
// On Windows the program starts at wmain with wide-character arguments, which go to
// RunWithWideArguments together with Main.
int wmain(int argc, wchar_t** argv) { return trh2avd::RunWithWideArguments(argc, argv, Main, true); }
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
