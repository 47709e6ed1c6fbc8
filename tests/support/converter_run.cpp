#include "support/converter_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace trh2avd::test {

ConverterResult RunConverter(const std::filesystem::path& converter_folder, const std::string& stdin_text,
                             const std::string& locale) {
  const auto binary = converter_folder / "trh2avd";
  if (!std::filesystem::exists(binary)) {
    std::filesystem::copy_file(TRH2AVD_BINARY, binary);
  }
  const auto input = converter_folder.parent_path() / (converter_folder.filename().string() + ".stdin");
  const auto output = converter_folder.parent_path() / (converter_folder.filename().string() + ".stdout");
  {
    std::ofstream in(input, std::ios::binary);
    in << stdin_text;
  }
  const std::string command = "cd '" + converter_folder.string() + "' && env -u LANGUAGE LC_ALL=" + locale +
                              " ./trh2avd < '" + input.string() + "' > '" + output.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  ConverterResult result;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(output, std::ios::binary);
  result.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  return result;
}

}  // namespace trh2avd::test
