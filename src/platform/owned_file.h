#pragma once
// Files that clean up after themselves. A FileHandle owns a descriptor and
// closes it when it goes. A PartFile is a file written under a temporary
// name ("ZOD298.AVD.part"): Commit() flushes it to the disk and renames it
// over its final name; every other ending removes it. Each keeps the errno
// of the call that failed, so a message gives that call's reason and never
// an older one.

#include <cstdint>
#include <span>
#include <string>

namespace trh2avd {

class FileHandle {
 public:
  FileHandle() = default;
  // Opens `path` as open(2) does; IsOpen() says whether it was, Error() why not.
  FileHandle(const std::string& path, int flags, unsigned mode = 0644);
  // Owns a descriptor opened elsewhere; -1 with the errno of the failed open.
  explicit FileHandle(int descriptor, int error = 0) : descriptor_(descriptor), error_(error) {}
  ~FileHandle() { Close(); }
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  // Each is false on failure, with Error() telling why.
  bool WriteAll(std::span<const uint8_t> bytes);
  bool ReadAll(std::span<uint8_t> bytes);  // a file that ends first fails with EIO
  bool SeekToStart();
  bool Truncate();
  bool Sync();
  // Closes now; false when closing failed (the data may be lost).
  bool Close();

  // The errno of the call that failed last.
  int Error() const { return error_; }
  std::string ErrorText() const;

 private:
  bool Fail();  // keeps errno as Error()

  int descriptor_ = -1;
  int error_ = 0;
};

// How opening a file for one conversion alone ended.
enum class LockedOpen { kOpened, kCannotOpen, kNotRegular, kInUse };

// Opens (creating) the plain file at `path` for reading and writing, never
// through a symbolic link, and takes its lock without waiting. A file that
// its holder removed meanwhile is opened again under its name. The file is
// not emptied: the lock comes first. With kCannotOpen, file.Error() tells why.
LockedOpen OpenLocked(const std::string& path, FileHandle& file);

// Removes the file's name; false when it could not be removed.
bool RemoveFile(const std::string& path);

class PartFile {
 public:
  // Creates `path` afresh, never through a symbolic link (a plain file left
  // there by a run that was killed is replaced), registered for removal on
  // the stop signals; IsOpen() says whether it was, Error() why not.
  explicit PartFile(std::string path);
  // Removes the file unless it was committed.
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Path() const { return path_; }
  // False on failure, with Error() telling why.
  bool Write(std::span<const uint8_t> bytes);

  enum class Committed { kCommitted, kNotFlushed, kTargetNotRegular, kNotRenamed };
  // Flushes the file to the disk, closes it and renames it to `target`,
  // which must be a plain file or nothing (never a link, whose target the
  // user would lose, nor a folder). Anything but kCommitted leaves the file
  // to be removed; Error() tells why for kNotFlushed and kNotRenamed.
  Committed Commit(const std::string& target);

  // The errno of the call that failed.
  int Error() const { return error_; }
  std::string ErrorText() const;

 private:
  // What each system does its own way (owned_file.cpp and its windows/
  // twin): the creation above, and the check and rename of Commit.
  static FileHandle CreateAfresh(const std::string& path, int& error);
  Committed RenameOver(const std::string& target);

  std::string path_;
  FileHandle file_;
  bool registered_ = false;  // created, and to be removed unless committed
  bool committed_ = false;
  int error_ = 0;
};

}  // namespace trh2avd
