#pragma once
// The settings database on disk: one table of integers by key. Only the settings store uses
// it; SQLite itself stays inside SettingsFile.cpp.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace chimera {

/// What opening the file found.
enum class SettingsFileState { Open, Damaged, Unwritable };

/// The outcome of SettingsFile::Open.
struct SettingsFileOpening {
  SettingsFileState state = SettingsFileState::Unwritable;
  /// SQLite's or the file system's explanation when the state is not Open.
  std::string error;
  /// Every stored value that is a 32-bit integer; read also from a file that proves unwritable
  /// (read-only, or as an immutable file where even reading would need a write).
  std::map<std::string, int> values;
  /// Keys of stored values that are not 32-bit integers; they are left untouched in the file.
  std::vector<std::string> rejectedKeys;
};

/// An open, checked settings database.
class SettingsFile {
 public:
  /// Opens or creates the file in WAL mode with full syncing, checks it and reads its values;
  /// the file is returned only when the state is Open.
  static std::unique_ptr<SettingsFile> Open(const std::filesystem::path& path, SettingsFileOpening& opening);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  /// Writes the values in one transaction, durable when it returns true; on false nothing was
  /// written and error says why.
  bool Write(const std::vector<std::pair<std::string, int>>& values, std::string& error);
  /// Adds amount to the value stored under key (0 when it has none) by SaturatingAdd, in one
  /// transaction with its read, so that what another copy of the game stored meanwhile counts.
  /// A stored value below least counts as least. On true the sum is durable and before holds the
  /// value it replaced, least at the least.
  bool Add(const std::string& key, int amount, int least, int& before, std::string& error);
  /// Every stored value that is a 32-bit integer, as they are now.
  bool ReadAll(std::map<std::string, int>& values, std::string& error);

 private:
#ifdef __EMSCRIPTEN__
  // In a browser the file is an item of the page's local storage, named by the path.
  explicit SettingsFile(std::string item) : key_(std::move(item)) {}
  std::string key_;
#else
  SettingsFile(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* select) : db_(db), upsert_(upsert), select_(select) {}
  bool Store(const std::string& key, int value);
  bool InTransaction(std::string& error, const std::function<bool()>& work);
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  sqlite3_stmt* select_;
#endif
};

/// value + amount, stopping at the range of an int rather than wrapping around.
inline int SaturatingAdd(int value, int amount) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{value} + amount, INT32_MIN, INT32_MAX));
}

/// An exclusive lock on the data directory, held while a copy of the game opens its settings
/// file and, when it is damaged, moves it aside: copies started at once take turns, so none moves
/// aside the fresh file another has just made. A directory that cannot be opened is used unlocked.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::filesystem::path& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
#ifndef __EMSCRIPTEN__
  // A page's storage has no directory to hold open.
  int fd_;
#endif
};

/// <name>.damaged-<local time>: where a damaged file is kept; a number follows when it is taken.
std::string DamagedCopyName(const std::filesystem::path& path);

/// Renames a damaged file to <name>.damaged-<time> and its -wal and -shm files with it, so
/// they stay a pair; returns the new name, or nothing with the error.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error);

}  // namespace chimera
