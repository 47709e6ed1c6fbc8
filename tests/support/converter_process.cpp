/*
 * Starts the converter binary in a child process with chosen standard streams, a working folder
 * and a trimmed environment. It then waits for the child under a time limit and reports how it
 * ended. RunConverterWith chains these steps and captures the output in files next to the folder.
 * InputFile, Pipe and ReadToEnd supply the streams and read what comes back.
 */
#include "support/converter_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/converter_run.h"

extern char** environ;

namespace trh2avd::test {
namespace {

// The test's environment without any locale choice and without a desktop
// session (a test run from a desktop must not show windows), then the C
// locale and the test's own settings.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> variables;
  // The name keeps its '=', so a setting for LANG does not drop LANGUAGE, and each parent variable
  // a setting names is dropped so that it appears only once.
  const auto overridden = [&settings](const std::string& variable) {
    const std::string name = variable.substr(0, variable.find('=') + 1);
    for (const std::string& setting : settings) {
      if (setting.rfind(name, 0) == 0) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.rfind("LC_", 0) == 0 || variable.rfind("LANG=", 0) == 0 || variable.rfind("LANGUAGE=", 0) == 0 ||
        variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0 || overridden(variable)) {
      continue;
    }
    variables.push_back(variable);
  }
  // Appended after the filtered variables and before the settings.
  variables.push_back("LC_ALL=C");
  variables.insert(variables.end(), settings.begin(), settings.end());
  return variables;
}

// The pointers point into the strings of words, so words must outlive them and must not change
// size. The trailing null is the terminator execve needs.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t StartConverter(const std::filesystem::path& converter_folder, const std::vector<std::string>& arguments,
                     const ChildStreams& streams, const std::vector<std::string>& environment) {
  const std::filesystem::path binary = InstallConverter(converter_folder);
  // Everything the child needs is made before the fork: after it, the child
  // only calls what is safe there.
  std::vector<std::string> words = {binary.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> variables = ChildEnvironment(environment);
  std::vector<char*> argv = Pointers(words);
  std::vector<char*> envp = Pointers(variables);
  const std::string folder = converter_folder.string();

  const pid_t pid = fork();
  if (pid == 0) {
    // Signals blocked or ignored in the test would be inherited; the
    // converter must meet them as a user's shell leaves them.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The child resets these signals to their defaults before exec.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) signal(s, SIG_DFL);
    if (streams.controlling_terminal) {
      // Starts a new session so that the input descriptor can become the child's controlling
      // terminal.
      setsid();
      ioctl(streams.in, TIOCSCTTY, 0);
    }
    const int wanted[3] = {streams.in, streams.out, streams.err};
    int moved[3];
    // Out of the way of 0..2 first, so no dup2 overwrites a descriptor still needed.
    for (int i = 0; i < 3; ++i) moved[i] = fcntl(wanted[i], F_DUPFD_CLOEXEC, 10);
    for (int i = 0; i < 3; ++i) dup2(moved[i], i);
    // 126 and 127 reach the parent as exit statuses when the folder or the binary cannot be
    // entered or run.
    if (chdir(folder.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  EXPECT_GT(pid, 0) << std::strerror(errno);
  return pid;
}

int WaitForConverter(pid_t pid, std::chrono::milliseconds limit, const std::function<void()>& while_waiting) {
  int status = 0;
  const bool ended = WaitUntil(
      [&] {
        if (while_waiting) while_waiting();
        // WNOHANG lets while_waiting run between polls. A waitpid error other than EINTR also ends
        // the wait.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno != EINTR);
      },
      limit);
  if (!ended) {
    // Reaping after the kill leaves no zombie behind.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the converter did not end in time and was killed";
    return -SIGKILL;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A normal exit gives its code, death by a signal gives the negative signal number, and anything
  // else gives -1.
  return WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the deadline, so it is polled at least once even with a zero
  // limit.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

ConverterResult RunConverterWith(const std::filesystem::path& converter_folder,
                                 const std::vector<std::string>& arguments, int in,
                                 const std::vector<std::string>& environment) {
  const auto base = converter_folder.parent_path() / converter_folder.filename();
  const std::string out_path = base.string() + ".stdout";
  const std::string err_path = base.string() + ".stderr";
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  const int out = open(out_path.c_str(), kFlags, 0644);
  const int err = open(err_path.c_str(), kFlags, 0644);
  ConverterResult result;
  // The parent closes its own copies of the output descriptors only after the child has ended, and
  // reads the files only after that.
  result.exit_status = WaitForConverter(StartConverter(converter_folder, arguments, {in, out, err}, environment));
  close(out);
  close(err);
  std::ifstream out_file(out_path, std::ios::binary);
  result.out.assign(std::istreambuf_iterator<char>(out_file), std::istreambuf_iterator<char>());
  std::ifstream err_file(err_path, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(err_file), std::istreambuf_iterator<char>());
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return result;
}

InputFile::InputFile(const std::filesystem::path& path, const std::string& text) {
  {
    std::ofstream file(path, std::ios::binary);
    file << text;
  }
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd_, 0) << path << ": " << std::strerror(errno);
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

// The child inherits this open file description through the descriptor, so the shared offset tells
// how many bytes it read.
long InputFile::Consumed() const { return static_cast<long>(lseek(fd_, 0, SEEK_CUR)); }

std::string ReadToEnd(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // An interrupted read is retried; end of file or any other error returns what has been read so
    // far.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(chunk, static_cast<size_t>(got));
  }
}

Pipe::Pipe() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0) << std::strerror(errno); }

Pipe::~Pipe() {
  for (int end : ends_) {
    if (end >= 0) close(end);
  }
}

void Pipe::CloseWriteEnd() {
  if (ends_[1] >= 0) close(ends_[1]);
  // Marking the end -1 stops the destructor from closing it a second time.
  ends_[1] = -1;
}

}  // namespace trh2avd::test
