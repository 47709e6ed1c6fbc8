// The shell's folder dialog on Windows: IFileOpenDialog picking a folder.
// (The older SHBrowseForFolder tree takes no typed path everywhere; this
// one has a name box where a path can be typed or pasted, and a tree.)

#include "platform/folder_dialog.h"

#include <windows.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "common/cp932_text.h"
#include "common/program_name.h"
#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

// The title is one of the converter's CP932 texts; the dialog takes UTF-16.
std::wstring WideFromCp932(std::string_view cp932) {
  const int length = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), wide.data(), length);
  return wide;
}

// "the folder dialog WHAT (0x........); THEN"
void SayDialogFailed(Console& console, const char* what, HRESULT result, const char* then) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  console.WriteNote(std::string(kProgramPrefix) + "the folder dialog " + what + " (" + code + "); " + then + "\n");
}

constexpr const char* kAskedHere = "the folder is asked here";
constexpr const char* kAsCancel = "taken as a cancel";

// COM for this thread for as long as it lives; undone only when this call
// did it.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  // Usable when it began here, or was already begun in the same mode.
  bool Usable() const { return SUCCEEDED(result_); }
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

// An interface pointer released with its holder.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace

// Asked in the dialog when standard input holds no answer:
// - no standard input handle at all, or one of unknown type;
// - a character device that is no console: the null device (what a
//   program started without a console by another one, or by the dialog
//   test under wine, reads);
// - a console that has no other process attached: Explorer made it for
//   this program when it was double-clicked. Started from a console
//   window, the shell in it (cmd, PowerShell) is attached too, and the
//   question is asked on the console as on Linux.
// A pipe or a file is an answer, even an empty one.
bool AskInFolderDialog() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return true;
  switch (GetFileType(input)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE:
      return false;
    case FILE_TYPE_CHAR: {
      if (!IsConsoleHandle(input)) return true;
      DWORD processes[2];
      return GetConsoleProcessList(processes, 2) == 1;
    }
    default:
      return true;
  }
}

FolderDialogResult ChooseFolderInDialog(std::string& path, Console& console) {
  path.clear();
  const ComApartment apartment;
  if (!apartment.Usable()) {
    SayDialogFailed(console, "could not be shown", apartment.Result(), kAskedHere);
    return FolderDialogResult::kUnavailable;
  }
  ComPointer<IFileOpenDialog> dialog;
  HRESULT result = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                    reinterpret_cast<void**>(dialog.Out()));
  if (FAILED(result)) {
    // Under wine with no X display, for one.
    SayDialogFailed(console, "could not be shown", result, kAskedHere);
    return FolderDialogResult::kUnavailable;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Folders only, and only folders on disk: a library or a phone is no game folder.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  const std::wstring title = WideFromCp932(kFolderDialogTitle);
  dialog->SetTitle(title.c_str());

  // No owner window: the dialog stands on its own beside the console.
  result = dialog->Show(nullptr);
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return FolderDialogResult::kCancelled;
  if (FAILED(result)) {
    SayDialogFailed(console, "could not be shown", result, kAskedHere);
    return FolderDialogResult::kUnavailable;
  }
  ComPointer<IShellItem> item;
  result = dialog->GetResult(item.Out());
  if (FAILED(result)) {
    SayDialogFailed(console, "gave no folder", result, kAsCancel);
    return FolderDialogResult::kCancelled;
  }
  wchar_t* chosen = nullptr;
  result = item->GetDisplayName(SIGDN_FILESYSPATH, &chosen);
  if (FAILED(result) || chosen == nullptr) {
    // Something that is no folder on disk: as a cancel, as it always was.
    SayDialogFailed(console, "chose no folder on disk", result, kAsCancel);
    return FolderDialogResult::kCancelled;
  }
  path = InternalPathFromWide(chosen);
  CoTaskMemFree(chosen);
  return FolderDialogResult::kChosen;
}

}  // namespace trh2avd
