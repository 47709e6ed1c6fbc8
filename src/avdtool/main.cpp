// avdtool: looks into a ZOD298.AVD archive without ever writing to it.

#include <CLI/CLI.hpp>

#include <iostream>

#include "avdtool/extract_command.h"
#include "avdtool/list_command.h"
#include "avdtool/png_command.h"
#include "avdtool/script_command.h"
#include "avdtool/sheet_command.h"
#include "avdtool/verify_command.h"

int main(int argc, char** argv) {
  using namespace trh2avd::avdtool;
  CLI::App app{"avdtool: lists, checks and unpacks a ZOD298.AVD archive; the archive is only read."};
  app.require_subcommand(1);
  int status = 0;

  std::string list_archive;
  CLI::App* list = app.add_subcommand("list", "The header's fields, one row per entry, and totals.");
  list->add_option("ARCHIVE", list_archive, "The archive")->required();
  list->callback([&] { status = RunList(list_archive, std::cout, std::cerr); });

  std::string verify_archive;
  CLI::App* verify =
      app.add_subcommand("verify", "Checks everything the player relies on; lists every fault, exit 1 when any.");
  verify->add_option("ARCHIVE", verify_archive, "The archive")->required();
  verify->callback([&] { status = RunVerify(verify_archive, std::cout, std::cerr); });

  ExtractOptions extract_options;
  CLI::App* extract = app.add_subcommand(
      "extract", "Writes entries as files. Bytes of a name that could leave the folder become %XX.");
  extract->add_option("ARCHIVE", extract_options.archive_path, "The archive")->required();
  extract->add_option("NAME", extract_options.names, "Entries to extract (default: all)");
  extract->add_option("-o,--output", extract_options.output_folder, "Output folder (default: .)");
  extract->add_flag("-f,--force", extract_options.force, "Overwrite existing files");
  extract->callback([&] { status = RunExtract(extract_options, std::cerr); });

  PngOptions png_options;
  CLI::App* png = app.add_subcommand("png", "One picture entry as an RGBA PNG of the half size it holds.");
  png->add_option("ARCHIVE", png_options.archive_path, "The archive")->required();
  png->add_option("NAME", png_options.entry_name, "The picture entry, e.g. BG_01.PDT")->required();
  png->add_option("-o,--output", png_options.output_path, "Output file (default: the name with .png)");
  png->add_flag("-f,--force", png_options.force, "Overwrite an existing file");
  png->callback([&] { status = RunPng(png_options, std::cerr); });

  SheetOptions sheet_options;
  CLI::App* sheet = app.add_subcommand("sheet", "Every picture on one contact sheet with its name.");
  sheet->add_option("ARCHIVE", sheet_options.archive_path, "The archive")->required();
  sheet->add_option("-o,--output", sheet_options.output_path, "Output file (default: sheet.png)");
  sheet->add_flag("-f,--force", sheet_options.force, "Overwrite an existing file");
  sheet->callback([&] { status = RunSheet(sheet_options, std::cerr); });

  ScriptOptions script_options;
  CLI::App* script = app.add_subcommand(
      "script", "One scenario read back: a command a line, texts in UTF-8.");
  script->add_option("ARCHIVE", script_options.archive_path, "The archive")->required();
  script->add_option("NAME", script_options.entry_name, "The scenario, e.g. SEEN001.TXT or 1")->required();
  script->add_flag("--text", script_options.text_only, "Only texts, names, titles, choices");
  script->add_flag("--json", script_options.json, "The same as JSON");
  script->add_option("-w,--width", script_options.width, "Columns to fit (default 80; 0: any)");
  script->callback([&] { status = RunScript(script_options, std::cout, std::cerr); });

  CLI11_PARSE(app, argc, argv);
  return status;
}
