#include "platform/io/ContentPath.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <dirent.h>

namespace chimera {

namespace fs = std::filesystem;

bool NormalizeContentPath(const std::string& path, std::string& normalized, std::string& error) {
  if (path.empty()) {
    error = "the path is empty";
    return false;
  }
  if (path.front() == '/' || path.find('\\') != std::string::npos) {
    error = "\"" + path + "\" is absolute; content paths are relative to the assets folder, with '/'";
    return false;
  }
  // One pass, straight into the written form: every reference of a load comes through here.
  std::string written;
  written.reserve(path.size());
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part(path.data() + start, end - start);
    if (part == "..") {
      if (written.empty()) {
        error = "\"" + path + "\" leaves the assets folder";
        return false;
      }
      const size_t slash = written.rfind('/');
      written.resize(slash == std::string::npos ? 0 : slash);
    } else if (!part.empty() && part != ".") {
      if (!written.empty()) written += '/';
      written += part;
    }
    start = end + 1;
  }
  if (written.empty()) {
    error = "\"" + path + "\" names no file";
    return false;
  }
  normalized = std::move(written);
  return true;
}

namespace {

bool ResolveRoot(const std::string& assetsRoot, std::string& root, std::string& error) {
  std::error_code code;
  fs::path resolved = fs::weakly_canonical(fs::path(assetsRoot), code);
  if (code) {
    error = "the assets folder " + assetsRoot + " cannot be read: " + code.message();
    return false;
  }
  root = resolved.string();
  return true;
}

// The folder of a content path, resolved through its symbolic links and read, once per load.
const ResolvedFolder* ResolveFolder(const std::string& root, const std::string& folder, ResolvedFolders& folders,
                                    std::error_code& code) {
  if (auto resolved = folders.find(folder); resolved != folders.end()) return &resolved->second;
  ResolvedFolder made;
  made.real = folder.empty() ? fs::path(root) : fs::weakly_canonical(fs::path(root) / folder, code);
  if (code) return nullptr;
  // The kind of each entry comes with the listing (where the file system tells it); a folder
  // that cannot be read lists nothing, and its files are looked at one by one.
  if (DIR* listing = ::opendir(made.real.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      if (entry->d_type == DT_REG) made.files.emplace(entry->d_name);
    }
    ::closedir(listing);
  }
  return &folders.emplace(folder, std::move(made)).first->second;
}

// Where a file lies, through every symbolic link on the way.
bool LocateUnder(const std::string& root, const std::string& normalized, ResolvedFolders& folders, std::string& file,
                 std::string& error) {
  const size_t slash = normalized.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : normalized.substr(0, slash);
  const std::string name = normalized.substr(slash + 1);
  std::error_code code;
  const ResolvedFolder* resolved = ResolveFolder(root, folder, folders, code);
  // A plain file when its folder was read needs no look of its own; anything else (a link, a
  // file made since, none at all) is looked at.
  const bool listed = resolved && resolved->files.count(name);
  bool link = false;
  bool regular = listed;
  if (!listed) {
    const fs::path lexical = fs::path(root) / normalized;
    std::error_code looked;
    const fs::file_status status = fs::symlink_status(lexical, looked);
    link = !looked && fs::is_symlink(status);
    if (looked || !fs::exists(status) || (link && !fs::exists(lexical, looked))) {
      // A wrong --assets shows as every file missing: the folder that is not there is named.
      error = "the file " + normalized + " does not exist";
      if (!fs::is_directory(root, looked)) error += ": there is no content folder at " + root;
      return false;
    }
    regular = fs::is_regular_file(status);
  }
  // Joined as text: nearly every file of a load is a plain one in a folder read before.
  std::string real;
  if (link) {
    real = fs::weakly_canonical(fs::path(root) / normalized, code).native();
  } else if (resolved) {
    real = resolved->real.native();
    if (!real.ends_with('/')) real += '/';
    real += name;
  }
  if (code) {
    error = "the file " + normalized + " cannot be read: " + code.message();
    return false;
  }
  // Symbolic links may point anywhere; only what really lies under the root is content. Both
  // are resolved, so their texts compare; walking path elements would build a path for each.
  const bool under = real.compare(0, root.size(), root) == 0 &&
                     (real.size() == root.size() || root.ends_with('/') || real[root.size()] == '/');
  if (!under) {
    error = "\"" + normalized + "\" leaves the assets folder through a symbolic link";
    return false;
  }
  if (link ? !fs::is_regular_file(real, code) : !regular) {
    error = "\"" + normalized + "\" is not a file";
    return false;
  }
  file = std::move(real);
  return true;
}

}  // namespace

bool LocateContentFile(const std::string& assetsRoot, const std::string& normalized, std::string& file,
                       std::string& error) {
  std::string root;
  ResolvedFolders folders;
  return ResolveRoot(assetsRoot, root, error) && LocateUnder(root, normalized, folders, file, error);
}

bool ContentFiles::Locate(const std::string& normalized, std::string& file, std::string& error) {
  if (auto found = found_.find(normalized); found != found_.end()) {
    file = found->second;
    return true;
  }
  if (root_.empty() && !ResolveRoot(assetsRoot_, root_, error)) return false;
  if (!LocateUnder(root_, normalized, folders_, file, error)) return false;
  found_.emplace(normalized, file);
  return true;
}

}  // namespace chimera
