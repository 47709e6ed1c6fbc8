#include "platform/folder_prompt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/cp932_text.h"
#include "common/program_name.h"
#include "platform/path_resolve.h"

namespace trh2avd {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Says why a path is no game folder; true when it is one.
bool Explain(FolderCheck check, const std::string& path, Console& console) {
  switch (check) {
    case FolderCheck::kGameFolder:
      return true;
    case FolderCheck::kNoSuchFolder:
      console.WriteNote(std::string(kProgramPrefix) + path + ": no such folder\n");
      return false;
    case FolderCheck::kNotAFolder:
      console.WriteNote(std::string(kProgramPrefix) + path + ": not a folder\n");
      return false;
    case FolderCheck::kNotTheGame:
      console.WriteNote(std::string(kProgramPrefix) + path +
                        ": not the game's folder (it has none of MES, CHAR, CG and SHADOW)\n");
      return false;
  }
  return false;
}

}  // namespace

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

FolderCheck CheckGameFolder(std::string& path) {
  if (!IsFolder(path)) {
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    if (trimmed.size() == path.size() || !IsFolder(trimmed)) {
      return Exists(path) || Exists(trimmed) ? FolderCheck::kNotAFolder : FolderCheck::kNoSuchFolder;
    }
    path = trimmed;
  }
  const std::string folder = path.back() == '/' ? path : path + "/";
  for (const char* part : {"MES", "CHAR", "CG", "SHADOW"}) {
    if (IsFolder(ResolvePathCase(folder + part))) return FolderCheck::kGameFolder;
  }
  return FolderCheck::kNotTheGame;
}

bool SelectGameFolder(std::string& path, Console& console, std::FILE* in, bool ask_again) {
  for (;;) {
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
    if (Explain(CheckGameFolder(answer), answer, console)) {
      path = answer + "/";  // as always, also after a typed "/": messages show the path so
      return true;
    }
    if (!ask_again) return false;
  }
}

bool UseGivenGameFolder(std::string& path, Console& console, const std::string& given) {
  path.clear();
  std::string folder = given;
  console.Write(kFolderDialogTitle);
  console.Write(": " + folder + "\n");
  if (folder.empty() || !Explain(CheckGameFolder(folder), folder, console)) return false;
  path = folder + "/";
  return true;
}

}  // namespace trh2avd
