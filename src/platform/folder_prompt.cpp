#include "platform/folder_prompt.h"

#include <cstdlib>
#include <vector>

#include "common/cp932_text.h"
#include "common/program_name.h"
#include "platform/console_input.h"
#include "platform/directory_scan.h"
#include "platform/path_resolve.h"

namespace trh2avd {
namespace {

constexpr const char* kGameParts[] = {"MES", "CHAR", "CG", "SHADOW"};

bool HoldsAGamePart(const std::string& folder) {
  for (const char* part : kGameParts) {
    if (IsFolder(ResolvePathCase(folder + "/" + part))) return true;
  }
  return false;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder the user probably meant when `path` is no game folder: its
// parent when it is one of the game's own folders, or the one folder in it
// that is the game's. Empty when there is no good guess.
std::string ProbableGameFolder(const std::string& path) {
  const std::string folder = WithoutTrailingSlashes(path);
  const size_t slash = folder.rfind('/');
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  for (const char* part : kGameParts) {
    if (!EqualsIgnoringAsciiCase(name, part)) continue;
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    if (HoldsAGamePart(parent)) return parent;
  }
  std::vector<std::string> games;
  for (const std::string& child : ListSubfolders(folder)) {
    const std::string inside = (folder == "/" ? "" : folder) + "/" + child;
    if (HoldsAGamePart(inside)) games.push_back(inside);
    if (games.size() > 1) break;  // no one folder to name
  }
  return games.size() == 1 ? games[0] : std::string();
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
    case FolderCheck::kNotTheGame: {
      const std::string meant = ProbableGameFolder(path);
      console.WriteNote(std::string(kProgramPrefix) + path +
                        ": not the game's folder (it has none of MES, CHAR, CG and SHADOW)" +
                        (meant.empty() ? "" : "; the game's folder is probably " + meant) + "\n");
      return false;
    }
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

std::string FolderFromAnswer(const std::string& answer, const char* home) {
  std::string line = answer;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  const auto expanded = [home](std::string path) {
    if (home != nullptr && !path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
      path = home + path.substr(1);
    }
    return path;
  };
  if (IsFolder(expanded(line))) return expanded(line);

  std::string candidate = line;
  const size_t first = candidate.find_first_not_of(" \t");
  candidate = first == std::string::npos ? std::string() : candidate.substr(first);
  while (!candidate.empty() && (candidate.back() == ' ' || candidate.back() == '\t')) candidate.pop_back();
  if (!candidate.empty() && IsFolder(expanded(candidate))) return expanded(candidate);

  if (candidate.size() >= 2 && (candidate.front() == '"' || candidate.front() == '\'') &&
      candidate.back() == candidate.front()) {
    candidate = candidate.substr(1, candidate.size() - 2);
    if (IsFolder(expanded(candidate))) return expanded(candidate);
  }

  // "my\ game" as a shell would take it.
  std::string unescaped;
  for (size_t i = 0; i < candidate.size(); ++i) {
    if (candidate[i] == '\\' && i + 1 < candidate.size()) ++i;
    unescaped += candidate[i];
  }
  if (unescaped != candidate && IsFolder(expanded(unescaped))) return expanded(unescaped);

  // Nothing names a folder: the answer as before, so the message shows it.
  return CleanFolderAnswer(line, home);
}

FolderCheck CheckGameFolder(const std::string& path) {
  if (!IsFolder(path)) return PathExists(path) ? FolderCheck::kNotAFolder : FolderCheck::kNoSuchFolder;
  return HoldsAGamePart(WithoutTrailingSlashes(path)) ? FolderCheck::kGameFolder : FolderCheck::kNotTheGame;
}

bool SelectGameFolder(std::string& path, Console& console, std::FILE* in, bool ask_again) {
  for (;;) {
    path.clear();
    console.Write(kFolderDialogTitle);
    console.Write(": ");

    std::string answer;
    const bool got = ReadInputLine(in, answer);
    // A terminal echoes the answer with its line feed; piped input is not
    // echoed, and the next message would run on behind the prompt.
    if (!got || answer.back() != '\n' || !IsTerminal(in)) console.Write("\n");

    answer = FolderFromAnswer(answer, std::getenv("HOME"));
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
  console.Write(kFolderDialogTitle);
  console.Write(": " + given + "\n");
  // The shell has taken the quotes; blanks around the path may be left.
  const std::string folder = given.empty() ? given : FolderFromAnswer(given, nullptr);
  if (folder.empty() || !Explain(CheckGameFolder(folder), folder, console)) return false;
  path = folder + "/";
  return true;
}

std::optional<bool> SelectGameFolderInDialog(std::string& path, Console& console, const FolderDialog& dialog) {
  for (;;) {
    std::string chosen;
    path.clear();
    switch (dialog(chosen)) {
      case FolderDialogResult::kUnavailable:
        return std::nullopt;
      case FolderDialogResult::kCancelled:
        // The prompt's own cancel: the question with an empty answer.
        console.Write(kFolderDialogTitle);
        console.Write(": \n");
        return false;
      case FolderDialogResult::kChosen:
        if (UseGivenGameFolder(path, console, chosen)) return true;
        break;
    }
  }
}

}  // namespace trh2avd
