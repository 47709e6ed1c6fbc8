#include "platform/temp_file_guard.h"

#include <array>
#include <mutex>

#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

// The console's control handler runs on a thread of its own, at any time:
// the paths wait for it in fixed storage, and one lock makes creating a
// temporary file and registering it one step for the handler.
constexpr size_t kSlots = 4;
constexpr size_t kPathCapacity = 4096;
std::array<std::array<wchar_t, kPathCapacity>, kSlots> registered_paths{};
std::array<bool, kSlots> in_use{};
std::recursive_mutex registry_lock;
// Whether standard error is a console, where a progress line may stand.
bool errors_to_console = false;

// The exit status of the matching signal on Linux.
int ExitStatusFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return 128 + 2;  // SIGINT
    case CTRL_CLOSE_EVENT:
      return 128 + 1;  // SIGHUP: the terminal went away
    default:
      return 128 + 15;  // SIGTERM: logging off, shutting down
  }
}

BOOL WINAPI RemoveAndExit(DWORD event) {
  registry_lock.lock();  // held for good: nothing registers behind the removal
  for (size_t i = 0; i < kSlots; ++i) {
    if (in_use[i]) DeleteFileW(registered_paths[i].data());
  }
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  static constexpr char kMessage[] = "trh2avd: interrupted; the temporary files are removed\n";
  DWORD written = 0;
  if (errors_to_console) WriteFile(errors, "\n", 1, &written, nullptr);  // below the progress line
  WriteFile(errors, kMessage, sizeof kMessage - 1, &written, nullptr);
  // At once, as _exit: the run's threads are stopped where they are, and
  // no destructor or exit handler of the run gets to run behind this.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ExitStatusFor(event)));
  return TRUE;
}

}  // namespace

void RemoveTempFilesOnSignals() {
  errors_to_console = IsConsoleHandle(GetStdHandle(STD_ERROR_HANDLE));
  SetConsoleCtrlHandler(RemoveAndExit, TRUE);
}

SignalHold::SignalHold() { registry_lock.lock(); }

SignalHold::~SignalHold() { registry_lock.unlock(); }

void RegisterTempFile(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.size() >= kPathCapacity) return;
  const std::lock_guard<std::recursive_mutex> hold(registry_lock);
  for (size_t i = 0; i < kSlots; ++i) {
    if (in_use[i]) continue;
    std::copy(wide.begin(), wide.end(), registered_paths[i].begin());
    registered_paths[i][wide.size()] = L'\0';
    in_use[i] = true;
    return;
  }
}

void ReleaseTempFile(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const std::lock_guard<std::recursive_mutex> hold(registry_lock);
  for (size_t i = 0; i < kSlots; ++i) {
    if (in_use[i] && wide == registered_paths[i].data()) in_use[i] = false;
  }
}

}  // namespace trh2avd
