#pragma once
// Content paths: relative to the assets root, '/'-separated, never leaving the root. Every
// reference and cache key uses the one written form, so "data/../data/x.json" and
// "data/x.json" name the same asset.

#include <filesystem>
#include <string>
#include <unordered_map>

namespace chimera {

/// Checks a content path and gives its written form (no empty, "." or ".." parts); false with
/// what is wrong in error.
bool NormalizeContentPath(const std::string& path, std::string& normalized, std::string& error);

/// The file on disk for a normalized content path; false with error when it does not exist, is
/// not a regular file or lies outside the root (through a symbolic link, say).
bool LocateContentFile(const std::string& assetsRoot, const std::string& normalized, std::string& file,
                       std::string& error);

/// Content folders (by their content path, "" for the root) as they really lie on disk.
using ResolvedFolders = std::unordered_map<std::string, std::filesystem::path>;

/// LocateContentFile over one assets folder for the many look-ups of a load: resolving a path
/// through its symbolic links costs a system call per folder in it, so each folder is resolved
/// once and each file found is remembered. A file that is not found is looked for again next time.
class ContentFiles {
 public:
  explicit ContentFiles(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}

  /// As LocateContentFile, from what was found before where it can.
  bool Locate(const std::string& normalized, std::string& file, std::string& error);
  /// The folder the content is read from, as given.
  const std::string& assetsRoot() const { return assetsRoot_; }

 private:
  std::string assetsRoot_;
  std::string root_;  // resolved, once it could be
  std::unordered_map<std::string, std::string> found_;
  ResolvedFolders folders_;
};

}  // namespace chimera
