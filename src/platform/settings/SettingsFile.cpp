#include "platform/settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace chimera {
namespace {

constexpr const char* kFindTable = "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'settings'";
// IF NOT EXISTS, inside a write transaction: another copy of the game starting at the same
// moment may have made the table since this one looked.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
constexpr const char* kSelectOne = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Our statements are fixed, so a plain SQL error means the file holds a table that is not ours.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
      return true;
    default:
      return false;
  }
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

// Runs a statement to its end; the first column of its first row goes to firstValue.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  Statement statement;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
    if (firstValue && first) {
      const unsigned char* text = sqlite3_column_text(statement.handle, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ReadValues(sqlite3* db, SettingsFileOpening& opening) {
  Statement statement;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &statement.handle, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
    std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement.handle, 0)));
    const int64_t value = sqlite3_column_int64(statement.handle, 1);
    if (sqlite3_column_type(statement.handle, 1) == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX) {
      opening.values[std::move(key)] = static_cast<int>(value);
    } else {
      opening.rejectedKeys.push_back(std::move(key));
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// file:<path>?immutable=1: SQLite then reads the file as it is, without the locks and the
// write-ahead log's shared memory a folder that cannot be written cannot hold.
std::string ImmutableUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* const hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Reads the values of a file that cannot be written: read-only first, which still sees what
// the write-ahead log holds, then as an immutable file when even that needs a write. A damaged
// file is told as damaged; otherwise opening keeps the reason the file cannot be written.
void ReadUnwritable(const std::filesystem::path& path, SettingsFileOpening& opening) {
  for (const bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    const std::string name = immutable ? ImmutableUri(path) : path.string();
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    std::string check, table;
    SettingsFileOpening read;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      if ((rc = Run(db, "PRAGMA quick_check", &check)) == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
      if (rc == SQLITE_OK && (rc = Run(db, kFindTable, &table)) == SQLITE_OK && !table.empty())
        rc = ReadValues(db, read);
    }
    const std::string why = rc == SQLITE_CORRUPT && !check.empty() ? check : db ? sqlite3_errmsg(db) : "";
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
      opening.values = std::move(read.values);
      opening.rejectedKeys = std::move(read.rejectedKeys);
      return;
    }
    if (IsDamage(rc)) {
      opening.state = SettingsFileState::Damaged;
      opening.error = why;
      return;
    }
  }
}

}  // namespace

std::unique_ptr<SettingsFile> SettingsFile::Open(const std::filesystem::path& path, SettingsFileOpening& opening) {
  opening = {};
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  bool valuesRead = false;
  auto fail = [&](int code, std::string why) -> std::unique_ptr<SettingsFile> {
    opening.state = IsDamage(code) ? SettingsFileState::Damaged : SettingsFileState::Unwritable;
    opening.error = why.empty() ? std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) : std::move(why);
    // Closing would checkpoint and then delete the -wal: a damaged file keeps its log untouched.
    if (db && opening.state == SettingsFileState::Damaged)
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    db = nullptr;
    // The player's progress is still shown when it cannot be kept: a read-only or full folder
    // cannot hold the log's files that the first check wants to make.
    if (opening.state == SettingsFileState::Unwritable && !valuesRead) ReadUnwritable(path, opening);
    return nullptr;
  };

  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, {});
  // Other copies of the game may hold the lock for a moment while they open or save.
  sqlite3_busy_timeout(db, 5000);

  // Everything is checked and read before the first write, so a file that is not ours is moved
  // aside exactly as it was found, and the values of a file that cannot be written are still known.
  std::string check;
  if ((rc = Run(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, {});
  if (check != "ok") return fail(SQLITE_CORRUPT, check);
  std::string table;
  if ((rc = Run(db, kFindTable, &table)) != SQLITE_OK) return fail(rc, {});
  if (!table.empty() && (rc = ReadValues(db, opening)) != SQLITE_OK) return fail(rc, {});
  valuesRead = true;

  if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
  if ((rc = Run(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, {});
  if ((rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, {});
  // One step under the write lock: the table's check and its creation cannot be split by another copy.
  if ((rc = Run(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, {});
  if ((rc = Run(db, kCreateTable)) != SQLITE_OK || (rc = Run(db, "COMMIT")) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    Run(db, "ROLLBACK");
    return fail(rc, why);
  }
  if ((rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr)) != SQLITE_OK)
    return fail(rc, {});
  if ((rc = sqlite3_prepare_v3(db, kSelectOne, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr)) != SQLITE_OK)
    return fail(rc, {});
  opening.state = SettingsFileState::Open;
  return std::unique_ptr<SettingsFile>(new SettingsFile(db, upsert, select));
}

SettingsFile::~SettingsFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(select_);
  sqlite3_close(db_);
}

bool SettingsFile::Write(const std::vector<std::pair<std::string, int>>& values, std::string& error) {
  return InTransaction(error, [&] {
    for (const auto& [key, value] : values) {
      if (!Store(key, value)) return false;
    }
    return true;
  });
}

bool SettingsFile::Add(const std::string& key, int amount, int least, int& before, std::string& error) {
  return InTransaction(error, [&] {
    sqlite3_reset(select_);
    if (sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
      return false;
    int value = 0;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      // A value that is not a 32-bit integer was never ours to count on: it counts as absent.
      const int64_t read = sqlite3_column_int64(select_, 0);
      if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER && read >= INT_MIN && read <= INT_MAX)
        value = static_cast<int>(read);
    } else if (rc != SQLITE_DONE) {
      return false;
    }
    sqlite3_reset(select_);
    before = std::max(value, least);
    return Store(key, SaturatingAdd(before, amount));
  });
}

bool SettingsFile::ReadAll(std::map<std::string, int>& values, std::string& error) {
  SettingsFileOpening read;
  if (ReadValues(db_, read) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  values = std::move(read.values);
  return true;
}

bool SettingsFile::Store(const std::string& key, int value) {
  sqlite3_reset(upsert_);
  if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) return false;
  if (sqlite3_bind_int(upsert_, 2, value) != SQLITE_OK) return false;
  const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
  sqlite3_reset(upsert_);
  return done;
}

bool SettingsFile::InTransaction(std::string& error, const std::function<bool()>& work) {
  auto fail = [&] {
    error = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_reset(select_);
    if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
    return false;
  };
  // IMMEDIATE takes the write lock up front, so the transaction cannot fail half-way on it, and
  // no other copy can write between what it reads and what it writes.
  if (Run(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail();
  if (!work()) return fail();
  if (Run(db_, "COMMIT") != SQLITE_OK) return fail();
  return true;
}

DirectoryLock::DirectoryLock(const std::filesystem::path& directory)
    : fd_(open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error) {
  const std::string base = DamagedCopyName(path);

  std::error_code fs;
  std::filesystem::path target = base;
  for (int n = 2; std::filesystem::exists(target, fs); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(path, target, fs);
  if (fs) {
    error = fs.message();
    return std::nullopt;
  }
  // A -wal left behind would be replayed into the fresh file, so its failure to move is fatal too.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = path.string() + suffix;
    if (!std::filesystem::exists(companion, fs)) continue;
    std::filesystem::rename(companion, target.string() + suffix, fs);
    if (fs) {
      error = "moved the file to " + target.string() + " but not its " + suffix + " file: " + fs.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace chimera
