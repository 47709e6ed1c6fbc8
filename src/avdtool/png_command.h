#pragma once
// `avdtool png`: one picture entry as an RGBA PNG of the half size it holds.

#include <ostream>
#include <string>

namespace trh2avd::avdtool {

struct PngOptions {
  std::string archive_path;
  std::string entry_name;
  std::string output_path;  // empty: the entry's name, its extension replaced by ".png"
  bool force = false;
};

// Returns 0, or 1 with the reason on `err`.
int RunPng(const PngOptions& options, std::ostream& err);

}  // namespace trh2avd::avdtool
