#pragma once
// A fresh directory per test, removed with everything in it afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace chimera::testing {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
/// Replaces the file with the bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace chimera::testing
