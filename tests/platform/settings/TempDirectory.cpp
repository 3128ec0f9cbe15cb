/*
 * Makes and removes the tests' temporary directories, and reads and writes whole files as bytes.
 */
#include "TempDirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace chimera::testing {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "chimera-settings-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern then holds the
  // real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory at " + pattern);
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  // With an error code remove_all reports failure without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace chimera::testing
