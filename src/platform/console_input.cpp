/*
 * Reads one line of input and tells a terminal from a file or pipe. getline allocates the buffer
 * itself; it is copied out and freed, even at end of input.
 */
#include "platform/console_input.h"

#include <unistd.h>

#include <cstdlib>

namespace trh2avd {

bool ReadInputLine(std::FILE* in, std::string& line) {
  char* buffer = nullptr;
  size_t capacity = 0;
  const ssize_t got = getline(&buffer, &capacity, in);
  line = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
  std::free(buffer);
  return got > 0;
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

}  // namespace trh2avd
