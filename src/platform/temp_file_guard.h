#pragma once
// Temporary files that must not outlive the run: when the user interrupts
// it (Ctrl-C, SIGTERM), the terminal goes away (SIGHUP) or standard output
// is closed (SIGPIPE), they are removed, a line says so on standard error,
// and the process ends with 128 + the signal's number. On Windows the same
// holds for Ctrl-C and Ctrl-Break (130), the console window closed (129),
// and the user logging off or the system shutting down (143).

#ifndef _WIN32
#include <signal.h>
#endif

#include <string>

namespace trh2avd {

// Installs the handlers; once, before the first temporary file.
void RemoveTempFilesOnSignals();

// Holds back the signals above on this thread for as long as it lives, so
// that creating a temporary file and registering it is one step for them;
// threads started meanwhile keep them held for good.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
#ifndef _WIN32
  sigset_t previous_;
#endif
};

// Files to remove; a path stays registered until it is released.
void RegisterTempFile(const std::string& path);
void ReleaseTempFile(const std::string& path);

}  // namespace trh2avd
