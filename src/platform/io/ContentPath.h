#pragma once
// Content paths: relative to the assets root, '/'-separated, never leaving the root. Every
// reference and cache key uses the one written form, so "data/../data/x.json" and
// "data/x.json" name the same asset.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace chimera {

/// Checks a content path and gives its written form (no empty, "." or ".." parts); false with
/// what is wrong in error.
bool NormalizeContentPath(const std::string& path, std::string& normalized, std::string& error);

/// The file on disk for a normalized content path; false with error when it does not exist, is
/// not a regular file or lies outside the root (through a symbolic link, say).
bool LocateContentFile(const std::string& assetsRoot, const std::string& normalized, std::string& file,
                       std::string& error);

/// A content folder as it really lies on disk, and the names of the plain files (not links) it
/// held when it was first looked in.
struct ResolvedFolder {
  std::filesystem::path real;
  std::unordered_set<std::string> files;
};

/// Content folders by their content path, "" for the root.
using ResolvedFolders = std::unordered_map<std::string, ResolvedFolder>;

/// LocateContentFile over one assets folder for the many look-ups of a load: resolving a path
/// through its symbolic links costs a system call per folder in it, and looking at a file one
/// more, so each folder is resolved and read once, and each file found is remembered. A file that
/// is not found, or not in its folder when the folder was read, is looked for again next time.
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
