/*
 * Feeds Settings stores it cannot use as they are: damaged files, folders that refuse writes and
 * rows that are not integers. Each test prepares the directory first, attaches a LogCapture to an
 * Engine and then constructs Settings, because loading and its warning happen in the constructor.
 * The checks compare the values, what Save reports and the number of warnings, and look again
 * after Settings is destroyed, since closing must not warn a second time. The read-but-not-write
 * cases run in a child process with its own mounts and report back through an exit status.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/settings/Settings.h"
#include "testing/MountSandbox.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// sqlite3_open creates the file when it is absent, so this can also build a database from nothing.
// A failed ASSERT leaves just this function; the calling test goes on.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // EXPECT rather than ASSERT, so that a failing statement still reaches the close below.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Files next to settings.db whose names begin with the prefix.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& directory,
                                                     const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order. Sorted, a name comes before the longer names that
  // extend it, so a moved database precedes its own -shm and -wal.
  std::sort(found.begin(), found.end());
  return found;
}

// One way to spoil a store. make gets the path of a settings.db that does not exist yet, in an
// empty directory, and must leave the damaged file there.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path& file)> make;
};

TEST(SettingsFailureTest, ADamagedFileIsMovedAsideWithOneWarningAndDefaultsFollow) {
  const Damage damages[] = {
      {"garbage bytes with a garbage log",
       [](const std::filesystem::path& file) {
         WriteBytes(file, std::string(5000, '\x5a') + "not a database");
         WriteBytes(file.string() + "-wal", std::string(700, '\x13'));
       }},
      {"a real store whose pages after the header were overwritten",
       [](const std::filesystem::path& file) {
         {
           Engine engine;
           LogCapture quiet(engine.log());
           Settings settings(engine, file.parent_path());
           for (int i = 0; i < 200; ++i) settings.SetInt("key" + std::to_string(i), i);
         }
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 200u);
         // SQLite's file header is the first 100 bytes, so the file still passes for a database
         // and the damage shows up further in. The bytes follow a fixed pattern, so runs are
         // repeatable: byte 100 becomes 3700 mod 256 = 116.
         for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
         WriteBytes(file, bytes);
       }},
      {"a database whose settings table is someone else's",
       [](const std::filesystem::path& file) {
         // The file itself is valid SQLite; what does not fit is the table, which has the right
         // name but lacks the key and value columns.
         RunSql(file, "CREATE TABLE settings (name TEXT, number REAL); INSERT INTO settings VALUES ('level', 2.5);");
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempDirectory directory;
    const std::filesystem::path file = directory.path() / "settings.db";
    damage.make(file);
    // Both snapshots must be taken before Settings opens the directory, because opening moves
    // these files away. ReadBytes gives an empty string for a missing log, which is how hadLog
    // tells the cases apart.
    const std::string original = ReadBytes(file);
    const std::string originalLog = ReadBytes(file.string() + "-wal");
    const bool hadLog = !originalLog.empty();

    Engine engine;
    LogCapture log(engine.log());
    {
      Settings settings(engine, directory.path());
      const auto moved = FilesStartingWith(directory.path(), "settings.db.damaged-");
      // The file, and with it whatever companions it had (SQLite may have made a -shm).
      ASSERT_GE(moved.size(), 1u);
      // Anything beyond the first entry must be a companion of that same file, so a second
      // database moved aside would fail here.
      for (size_t i = 1; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i] == moved[0].string() + "-wal" || moved[i] == moved[0].string() + "-shm") << moved[i];
      EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file differs from the damaged one";
      if (hadLog) {
        EXPECT_TRUE(ReadBytes(moved[0].string() + "-wal") == originalLog)
            << "the moved log differs from the damaged one";
      }

      // An ASSERT, so that lines()[0] is not indexed when nothing was logged.
      ASSERT_EQ(log.Warnings(), 1);
      EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
      EXPECT_NE(log.lines()[0].text.find(moved[0].string()), std::string::npos) << log.lines()[0].text;

      EXPECT_TRUE(settings.persistent());
      EXPECT_EQ(settings.GetInt("level"), 0);
      settings.SetInt("level", 9);
      EXPECT_TRUE(settings.Save());
    }
    // The fresh store that replaced the damaged one must hold the 9 and open without another
    // warning.
    Settings reopened(engine, directory.path());
    EXPECT_EQ(reopened.GetInt("level"), 9);
    EXPECT_EQ(log.Warnings(), 1);
  }
}

TEST(SettingsFailureTest, AnUnwritableDirectoryWarnsOnceAndKeepsValuesInMemory) {
  // A file where a directory belongs stops writes even for root, unlike permission bits.
  struct Case {
    const char* name;
    std::filesystem::path (*dataDirectory)(const std::filesystem::path& blocker);
  };
  const Case cases[] = {
      {"a file in place of the directory", [](const std::filesystem::path& blocker) { return blocker; }},
      {"a directory under a file", [](const std::filesystem::path& blocker) { return blocker / "deeper" / "chimera"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const std::filesystem::path blocker = directory.path() / "blocker";
    WriteBytes(blocker, "in the way");
    Engine engine;
    LogCapture log(engine.log());
    {
      Settings settings(engine, c.dataDirectory(blocker));
      ASSERT_EQ(log.Warnings(), 1);
      EXPECT_NE(log.lines()[0].text.find(c.dataDirectory(blocker).string()), std::string::npos) << log.lines()[0].text;
      EXPECT_FALSE(settings.persistent());
      settings.SetInt("level", 6);
      EXPECT_EQ(settings.GetInt("level"), 6);
      EXPECT_FALSE(settings.Save());
      settings.SetInt("level", 7);
      // Closing a store that could not be saved must not drop its values: the 7 set after the
      // failed Save is still readable.
      settings.Close();
      EXPECT_EQ(settings.GetInt("level"), 7);
    }
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(ReadBytes(blocker), "in the way");
  }
}

// A folder that holds the player's progress but cannot be written when the game starts: its
// values are still read, with one warning, and the game goes on with them in memory.
TEST(SettingsFailureTest, AStoreThatCannotBeWrittenIsStillReadWithOneWarning) {
  struct Case {
    const char* name;
    // Makes the folder unwritable inside the sandbox; false with why when this machine cannot.
    std::function<bool(const std::string& folder, std::string& why)> block;
    // Whether a failure to block is a reason to skip rather than a fault.
    bool mayBeMissing;
  };
  const Case cases[] = {
      {"a read-only folder", [](const std::string& f, std::string& why) { return MakeReadOnly(f, why); }, false},
      {"an immutable folder on a tmpfs",
       [](const std::string& f, std::string& why) { return SetImmutable(f, true, why); }, true},
      {"a full disk",
       [](const std::string& f, std::string&) {
         FillDisk(f);
         return true;
       },
       false},
  };
  // Written once in an ordinary folder and closed at the end of the block, so every case copies
  // the same finished store.
  TempDirectory stored;
  {
    Engine engine;
    Settings settings(engine, stored.path());
    settings.SetInt("level", 2);
    settings.SetInt("Horn", 1);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const std::string folder = (directory.path() / "data").string();
    // The child's exit status tells the test what it found: 0 all as it should be, 77 skipped.
    const SandboxRun run = RunInMountNamespace([&] {
      std::string why;
      // The order matters: the mount starts out empty and would hide files copied earlier, and
      // once the folder is blocked nothing could be copied into it.
      if (!MountTmpfs(folder, 256 * 1024, why)) return 2;
      std::filesystem::copy(stored.path(), folder, std::filesystem::copy_options::recursive);
      if (!c.block(folder, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return c.mayBeMissing ? 77 : 3;
      }
      Engine engine;
      LogCapture log(engine.log());
      {
        Settings settings(engine, folder);
        if (settings.GetInt("level") != 2 || settings.GetInt("Horn") != 1) return 4;
        if (settings.persistent() || log.Warnings() != 1 || !log.Contains("progress will not be kept")) return 5;
        // The stored 2 plus 1 must read as 3 below, although Save has to report failure.
        settings.Add("level", 1);
        settings.SetInt("Spike", 1);
        if (settings.Save() || settings.GetInt("level") != 3) return 6;
      }
      // Counted after the block so that the warnings of destroying Settings are included.
      return log.Warnings() == 1 ? 0 : 7;
    });
    // Without a mount namespace no case can run, so this ends the whole test, while status 77
    // below passes over one case.
    if (!run.ran) GTEST_SKIP() << "no mount namespace can be made here: " << run.whyNot;
    if (run.status == 77) {
      std::printf("skipped: %s: this file system has no immutable attribute\n", c.name);
      continue;
    }
    EXPECT_EQ(run.status, 0) << "2: no tmpfs, 3: not blocked, 4: values not read, 5: warnings, 6: memory, 7: more "
                                "warnings";
  }
}

TEST(SettingsFailureTest, StoredValuesThatAreNotIntegersAreIgnoredWithOneWarningAndKept) {
  TempDirectory directory;
  const std::filesystem::path file = directory.path() / "settings.db";
  // The value column has INTEGER affinity, yet SQLite keeps 'yes' as text and 1.5 as a real.
  // 4294967296 is an integer, but it is 2^32 and does not fit a 32-bit int; cut down to 32 bits it
  // would read as 0.
  RunSql(file,
         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO settings VALUES ('level', 3), ('Horn', 'yes'), ('Tail', 1.5), ('Wing', 4294967296);");
  Engine engine;
  LogCapture log(engine.log());
  {
    Settings settings(engine, directory.path());
    EXPECT_EQ(settings.GetInt("level"), 3);
    // The default of -1 shows that the row counts as absent; a plain 0 could also come from a bad
    // conversion.
    EXPECT_EQ(settings.GetInt("Horn", -1), -1);
    EXPECT_EQ(settings.GetInt("Tail", -1), -1);
    EXPECT_EQ(settings.GetInt("Wing", -1), -1);
    ASSERT_EQ(log.Warnings(), 1);
    for (const char* key : {"\"Horn\"", "\"Tail\"", "\"Wing\"", file.c_str()}) EXPECT_TRUE(log.Contains(key)) << key;
    // There is no Save here: destroying Settings at the end of the block writes the 4, which the
    // last line of the test reads back.
    settings.SetInt("level", 4);
  }
  // Saving other keys must not have thrown the odd values away.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings WHERE key IN ('Horn', 'Tail', 'Wing')", -1,
                               &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 3);
  // The statement must be finalized first, since sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  Settings reopened(engine, directory.path());
  EXPECT_EQ(reopened.GetInt("level"), 4);
}

}  // namespace
}  // namespace chimera::testing
