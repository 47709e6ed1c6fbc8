#pragma once
// A fresh folder per test, removed with everything in it afterwards, and
// small helpers to lay files out in it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trh2avd::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the converter takes it: absolute, UTF-8, "/" between
  // components and at the end.
  std::string Folder() const;
  // Writes a file (creating its folders) below the temporary folder.
  std::filesystem::path Write(std::string_view relative, const std::vector<uint8_t>& bytes) const;
  std::filesystem::path Write(std::string_view relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
std::vector<uint8_t> Bytes(std::string_view text);

}  // namespace trh2avd::test
