#pragma once

#include <string>

namespace trh2avd {

// The absolute folder of the running executable, ending in "/"; the archive,
// "tmp.dat" and the DATA folder all live beside the converter.
std::string ExecutableFolder();

}  // namespace trh2avd
