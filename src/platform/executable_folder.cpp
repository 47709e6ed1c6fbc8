/*
 * Finds the running program's folder through the /proc/self/exe link, keeping the path up to and
 * including its last "/".
 */
#include "platform/executable_folder.h"

#include <unistd.h>

#include <vector>

namespace trh2avd {

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // Without the link, the current folder is used.
    if (got < 0) return "./";
    // A result that fills the whole buffer may be cut short, so the call is retried with twice the
    // room.
    if (static_cast<size_t>(got) < buffer.size()) {
      std::string path(buffer.data(), static_cast<size_t>(got));
      return path.substr(0, path.rfind('/') + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace trh2avd
