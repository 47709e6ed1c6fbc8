/*
 * Keeps up to four temporary paths in fixed slots that a signal handler can read without
 * allocating. RegisterTempFile fills a free slot and ReleaseTempFile empties it.
 * RemoveTempFilesOnSignals installs RemoveAndExit for the four cleanup signals, and SignalHold
 * blocks those signals around creating and registering a file.
 */
#include "platform/temp_file_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace trh2avd {
namespace {

constexpr std::array<int, 4> kCleanupSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Fixed storage: a signal handler may not allocate or take locks.
constexpr size_t kSlots = 4;
constexpr size_t kPathCapacity = 4096;
std::array<std::array<char, kPathCapacity>, kSlots> registered_paths{};
// A slot's path counts only while its flag is 1; the flag is set after the copy, so the handler
// never reads a half-written path.
volatile sig_atomic_t in_use[kSlots] = {};
// Whether standard error is a terminal, where a progress line may stand.
bool errors_to_terminal = false;

void RemoveAndExit(int signal_number) {
  for (size_t i = 0; i < kSlots; ++i) {
    if (in_use[i]) unlink(registered_paths[i].data());
  }
  static constexpr char kClearLine[] = "\r\x1b[K";
  static constexpr char kMessage[] = "trh2avd: interrupted; the temporary files are removed\n";
  if (errors_to_terminal) {
    [[maybe_unused]] const ssize_t cleared = write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
  }
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  // _exit skips atexit handlers and stdio flushing, which a handler may not run; SIGINT (2) ends
  // with 130.
  _exit(128 + signal_number);
}

}  // namespace

void RemoveTempFilesOnSignals() {
  errors_to_terminal = isatty(STDERR_FILENO) != 0;
  struct sigaction action {};
  action.sa_handler = RemoveAndExit;
  sigemptyset(&action.sa_mask);
  // While the handler runs, every cleanup signal is masked, so a second one cannot cut the
  // unlinking short.
  for (int s : kCleanupSignals) sigaddset(&action.sa_mask, s);
  for (int s : kCleanupSignals) sigaction(s, &action, nullptr);
}

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kCleanupSignals) sigaddset(&held, s);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void RegisterTempFile(const std::string& path) {
  // A path of 4096 bytes or more is not registered, and neither is a fifth path while all four
  // slots are in use.
  if (path.size() >= kPathCapacity) return;
  for (size_t i = 0; i < kSlots; ++i) {
    if (in_use[i]) continue;
    std::memcpy(registered_paths[i].data(), path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before the slot counts
    in_use[i] = 1;
    return;
  }
}

void ReleaseTempFile(const std::string& path) {
  for (size_t i = 0; i < kSlots; ++i) {
    // Every slot holding an equal path is emptied, so a path registered twice is released by one
    // call.
    if (in_use[i] && path == registered_paths[i].data()) in_use[i] = 0;
  }
}

}  // namespace trh2avd
