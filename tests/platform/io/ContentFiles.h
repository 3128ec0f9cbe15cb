#pragma once
// Writing content files for tests: header-only, so that tests of other folders can use it.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace chimera::testing {

/// Writes text to root/path, creating the folders on the way (path may start with "../").
inline void WriteContentFile(const std::filesystem::path& root, const std::string& path, const std::string& text) {
  std::filesystem::path file = root / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

/// The whole text of root/path, or empty if it cannot be read.
inline std::string ReadContentFile(const std::filesystem::path& root, const std::string& path) {
  std::ifstream in(root / path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace chimera::testing
