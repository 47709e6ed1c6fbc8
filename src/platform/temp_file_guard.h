#pragma once
// Temporary files that must not outlive the run: when the user interrupts
// it (Ctrl-C, SIGTERM), the terminal goes away (SIGHUP) or standard output
// is closed (SIGPIPE), they are removed, a line says so on standard error,
// and the process ends with 128 + the signal's number.

#include <string>

namespace trh2avd {

// Installs the handlers; once, before the first temporary file.
void RemoveTempFilesOnSignals();

// Files to remove; a path stays registered until it is released.
void RegisterTempFile(const std::string& path);
void ReleaseTempFile(const std::string& path);

}  // namespace trh2avd
