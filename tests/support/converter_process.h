#pragma once
// Runs the built converter as a child process the test can talk to while it
// runs: its standard streams on descriptors of the test's choosing (pipes,
// files, a pseudo-terminal), its pid for signals, and a bounded wait.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/converter_run.h"

namespace trh2avd::test {

// The descriptors the child gets as its standard input, output and error.
struct ChildStreams {
  int in = -1;
  int out = -1;
  int err = -1;
  // The child makes its standard input its controlling terminal (it must be one).
  bool controlling_terminal = false;
};

// Copies the binary into `converter_folder` (once) and starts it there in
// the C locale, with `arguments` as its argument words, outside any desktop
// session, and with `environment` ("NAME=VALUE") set on top.
pid_t StartConverter(const std::filesystem::path& converter_folder, const std::vector<std::string>& arguments,
                     const ChildStreams& streams, const std::vector<std::string>& environment = {});

// The exit status, or minus the signal's number when a signal ended the
// process. A child still running after `limit` is killed and the test fails.
// `while_waiting` runs every millisecond or so (to drain a terminal).
int WaitForConverter(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(60),
                     const std::function<void()>& while_waiting = {});

// Waits until `ready` holds (checked every millisecond); false after `limit`.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(30));

// Runs the converter to its end with `arguments` (words, not shell text) and
// standard input read from `in`, and `environment` as StartConverter takes
// it; standard output and error are kept as bytes.
ConverterResult RunConverterWith(const std::filesystem::path& converter_folder,
                                 const std::vector<std::string>& arguments, int in,
                                 const std::vector<std::string>& environment = {});

// A file to give as standard input, open for reading from its start.
class InputFile {
 public:
  InputFile(const std::filesystem::path& path, const std::string& text);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int Fd() const { return fd_; }
  // How far the reader has come: 0 when nothing was read.
  long Consumed() const;

 private:
  int fd_ = -1;
};

// Everything a descriptor gives until end of file.
std::string ReadToEnd(int fd);

// A pipe whose ends are closed with it.
class Pipe {
 public:
  Pipe();
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int ReadEnd() const { return ends_[0]; }
  int WriteEnd() const { return ends_[1]; }
  void CloseWriteEnd();

 private:
  int ends_[2] = {-1, -1};
};

}  // namespace trh2avd::test
