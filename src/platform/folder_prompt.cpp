#include "platform/folder_prompt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/cp932_text.h"

namespace trh2avd {

std::string CleanFolderAnswer(std::string answer, const char* home) {
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  if (answer.size() >= 2 && (answer.front() == '"' || answer.front() == '\'') &&
      answer.back() == answer.front()) {
    answer = answer.substr(1, answer.size() - 2);
  }
  if (home != nullptr && !answer.empty() && answer[0] == '~' &&
      (answer.size() == 1 || answer[1] == '/')) {
    answer = home + answer.substr(1);
  }
  return answer;
}

bool SelectGameFolder(std::string& path, Console& console, std::FILE* in) {
  path.clear();
  console.Write(kFolderDialogTitle);
  console.Write(": ");

  char* line = nullptr;
  size_t capacity = 0;
  const ssize_t got = getline(&line, &capacity, in);
  std::string answer = got > 0 ? std::string(line, static_cast<size_t>(got)) : std::string();
  std::free(line);
  // A terminal echoes the answer with its line feed; piped input is not
  // echoed, and the next message would run on behind the prompt.
  if (got <= 0 || answer.back() != '\n' || !isatty(fileno(in))) console.Write("\n");

  answer = CleanFolderAnswer(std::move(answer), std::getenv("HOME"));
  if (answer.empty()) return false;
  struct stat info;
  if (stat(answer.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    console.WriteNote("trh2avd: " + answer + ": not a folder\n");
    return false;
  }
  path = answer + "/";
  return true;
}

}  // namespace trh2avd
