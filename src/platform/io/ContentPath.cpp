#include "platform/io/ContentPath.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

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

// Where a file lies, through every symbolic link on the way. Only the file is looked at for
// each look-up; the folder it is in is resolved once, in folders, for every file in it.
bool LocateUnder(const fs::path& root, const std::string& normalized, ResolvedFolders& folders, std::string& file,
                 std::string& error) {
  std::error_code code;
  fs::path lexical = root / fs::path(normalized);
  const fs::file_status status = fs::symlink_status(lexical, code);
  const bool link = !code && fs::is_symlink(status);
  if (code || !fs::exists(status) || (link && !fs::exists(lexical, code))) {
    error = "the file " + normalized + " does not exist";
    return false;
  }
  fs::path real;
  if (link) {
    real = fs::weakly_canonical(lexical, code);
  } else {
    const size_t slash = normalized.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : normalized.substr(0, slash);
    auto resolved = folders.find(folder);
    if (resolved == folders.end()) {
      fs::path realFolder = folder.empty() ? root : fs::weakly_canonical(root / fs::path(folder), code);
      if (!code) resolved = folders.emplace(folder, std::move(realFolder)).first;
    }
    if (!code) real = resolved->second / fs::path(normalized.substr(slash + 1));
  }
  if (code) {
    error = "the file " + normalized + " cannot be read: " + code.message();
    return false;
  }
  // Symbolic links may point anywhere; only what really lies under the root is content.
  if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
    error = "\"" + normalized + "\" leaves the assets folder through a symbolic link";
    return false;
  }
  if (link ? !fs::is_regular_file(real, code) : !fs::is_regular_file(status)) {
    error = "\"" + normalized + "\" is not a file";
    return false;
  }
  file = real.string();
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
