/*
 * Makes a fresh, uniquely named folder under the system temporary folder when constructed and
 * deletes it with all its contents when destroyed. Folder gives that path as a UTF-8 string ending
 * in "/", and Write puts files below it, creating any folders on the way. The text overload of
 * Write converts through Bytes, and ReadFileBytes reads a whole file back as bytes for comparison.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace trh2avd::test {

TempDir::TempDir() {
#ifdef _WIN32
  // No mkdtemp: a random name that no folder has yet.
  std::random_device seed;
  std::mt19937_64 random(seed());
  // A name that already exists makes create_directory return false, so a collision just draws
  // another number, up to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / ("trh2avd-test-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be created");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "trh2avd-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; it
  // also creates the folder.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

std::string TempDir::Folder() const {
  const std::u8string folder = path_.generic_u8string();
  // The UTF-8 code units are copied byte for byte, so non-ASCII folder names stay UTF-8 in a plain
  // std::string.
  return std::string(folder.begin(), folder.end()) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests take permissions away to provoke failures; give them back first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored)) {
    // Adding owner_all lets remove_all enter and delete entries a test locked, and errors go to
    // ignored.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path file = path_ / relative;
  // With no folder in relative, the parent is path_ itself, which already exists.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view text) const {
  return Write(relative, Bytes(text));
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace trh2avd::test
