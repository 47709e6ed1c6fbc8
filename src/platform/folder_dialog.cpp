// The desktop's folder chooser on Linux: zenity or kdialog, run as a child
// process whose standard output is the answer.

#include "platform/folder_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/cp932_decoding.h"
#include "common/cp932_text.h"
#include "common/program_name.h"

extern char** environ;

namespace trh2avd {
namespace {

// More than any path a chooser can give; a longer answer is no path.
constexpr size_t kLongestAnswer = 64 * 1024;

// The program's path in the first folder of `search_path` that holds it as
// an executable file; empty when none does.
std::string FindProgram(const std::string& name, const char* search_path) {
  if (search_path == nullptr) return {};
  const std::string_view folders = search_path;
  size_t start = 0;
  for (;;) {
    const size_t end = folders.find(':', start);
    const std::string_view folder = folders.substr(start, end == std::string_view::npos ? end : end - start);
    // An empty entry is the current folder, as for a shell.
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

struct ChooserRun {
  bool started = false;
  int error = 0;        // errno of a start that failed
  int wait_status = 0;  // as waitpid gives it
  std::string output;
  bool output_too_long = false;
};

// Runs `words` (the program's path first) to its end and keeps what it
// writes to standard output.
ChooserRun RunChooser(std::vector<std::string> words) {
  ChooserRun run;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  // GTK's and Qt's warnings are for their developers, not ours.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The converter ignores these for itself; the chooser gets them as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    run.error = spawned;
    return run;
  }
  run.started = true;

  // Read to the end even past the limit, so the chooser never blocks on a
  // full pipe; only the start is kept.
  char block[4096];
  for (;;) {
    const ssize_t got = read(ends[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const size_t room = kLongestAnswer - std::min(run.output.size(), kLongestAnswer);
    if (static_cast<size_t>(got) > room) run.output_too_long = true;
    run.output.append(block, std::min(static_cast<size_t>(got), room));
  }
  close(ends[0]);
  while (waitpid(pid, &run.wait_status, 0) < 0) {
    if (errno != EINTR) {
      run.wait_status = -1;
      break;
    }
  }
  return run;
}

// What a chooser's ending means. Both choosers end with 0 and the path on
// a line after a choice, and with 1 when cancelled or closed.
FolderDialogResult ReadChoice(const std::string& program, const ChooserRun& run, std::string& path,
                              Console& console) {
  const std::string prefix = std::string(kProgramPrefix) + "the folder chooser " + program;
  if (!run.started) {
    console.WriteNote(prefix + " could not be started: " + std::strerror(run.error) + "\n");
    return FolderDialogResult::kUnavailable;
  }
  if (run.wait_status == -1 || !WIFEXITED(run.wait_status)) {
    const std::string how =
        WIFSIGNALED(run.wait_status) ? "was ended by signal " + std::to_string(WTERMSIG(run.wait_status)) : "was lost";
    console.WriteNote(prefix + " " + how + "\n");
    return FolderDialogResult::kUnavailable;
  }
  const int status = WEXITSTATUS(run.wait_status);
  if (status == 1) return FolderDialogResult::kCancelled;
  if (status != 0) {
    console.WriteNote(prefix + " failed (exit status " + std::to_string(status) + ")\n");
    return FolderDialogResult::kUnavailable;
  }
  std::string folder = run.output;
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  // One line is one path; anything else is no answer to take as a folder.
  if (run.output_too_long || folder.find('\n') != std::string::npos || folder.find('\0') != std::string::npos) {
    console.WriteNote(prefix + " answered with something that is no path\n");
    return FolderDialogResult::kUnavailable;
  }
  if (folder.empty()) return FolderDialogResult::kCancelled;
  path = folder;
  return FolderDialogResult::kChosen;
}

}  // namespace

bool HasNoConsoleInput(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return true;  // closed
  return S_ISCHR(info.st_mode) && !isatty(fd);
}

bool InDesktopSession(const char* display, const char* wayland_display) {
  return (display != nullptr && *display != '\0') || (wayland_display != nullptr && *wayland_display != '\0');
}

bool AskInFolderDialog() {
  return HasNoConsoleInput(STDIN_FILENO) && InDesktopSession(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

FolderDialogResult ChooseFolderOnDesktop(std::string& path, std::string_view title_cp932, const char* search_path,
                                         Console& console) {
  path.clear();
  // GTK and Qt take their texts in UTF-8.
  std::string title;
  if (!AppendCp932AsUtf8(title_cp932, title)) title = std::string(title_cp932);
  if (const std::string zenity = FindProgram("zenity", search_path); !zenity.empty()) {
    return ReadChoice("zenity", RunChooser({zenity, "--file-selection", "--directory", "--title=" + title}), path,
                      console);
  }
  if (const std::string kdialog = FindProgram("kdialog", search_path); !kdialog.empty()) {
    return ReadChoice("kdialog", RunChooser({kdialog, "--title", title, "--getexistingdirectory"}), path, console);
  }
  return FolderDialogResult::kUnavailable;
}

FolderDialogResult ChooseFolderInDialog(std::string& path, Console& console) {
  return ChooseFolderOnDesktop(path, kFolderDialogTitle, std::getenv("PATH"), console);
}

}  // namespace trh2avd
