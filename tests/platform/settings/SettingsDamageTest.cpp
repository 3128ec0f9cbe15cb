#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// A store on disk holding the player's progress: level 5 and one claimed part.
void WriteProgress(const std::filesystem::path& directory) {
  Engine engine;
  LogCapture quiet(engine.log());
  Settings settings(engine, directory);
  settings.SetInt("level", 5);
  settings.SetInt("Horn", 1);
  for (int i = 0; i < 300; ++i) settings.SetInt("filler" + std::to_string(i), i);  // several pages
}

// Sets or clears the immutable flag, which stops writes even for root, unlike permission bits.
bool SetImmutable(const std::filesystem::path& file, bool on) {
  const int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// Makes the file unwritable; false when this machine offers no way to.
bool MakeReadOnly(const std::filesystem::path& file) {
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  return geteuid() != 0 || SetImmutable(file, true);
}

struct DamageCase {
  const char* name;
  /// Damages the store in the directory (settings.db in it).
  std::function<void(const std::filesystem::path& directory)> damage;
  int warnings;
  /// The progress written before the damage is still there.
  bool progressKept;
  /// The store can still save.
  bool persistent;
};

// Each damaged settings file ends with at most its one warning, every value that could be kept,
// and a store the game can run with.
TEST(SettingsDamageTest, EachDamageEndsWithItsWarningTheValuesThatCouldBeKeptAndAUsableStore) {
  const auto file = [](const std::filesystem::path& directory) { return directory / "settings.db"; };
  const DamageCase cases[] = {
      {"an empty file is an empty store", [&](auto& d) { WriteBytes(file(d), ""); }, 0, false, true},
      {"random bytes",
       [&](auto& d) {
         std::string bytes(9000, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         WriteBytes(file(d), bytes);
       },
       1, false, true},
      {"truncated",
       [&](auto& d) {
         WriteProgress(d);
         std::filesystem::resize_file(file(d), std::filesystem::file_size(file(d)) / 2);
       },
       1, false, true},
      {"the header only",
       [&](auto& d) {
         WriteProgress(d);
         std::filesystem::resize_file(file(d), 100);
       },
       1, false, true},
      {"a settings table of another shape",
       [&](auto& d) {
         sqlite3* db = nullptr;
         sqlite3_open(file(d).c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings (name TEXT, number REAL)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       1, false, true},
      {"a stray journal of garbage next to a good file",
       [&](auto& d) {
         WriteProgress(d);
         WriteBytes(file(d).string() + "-journal", std::string(3000, '\x7f'));
       },
       0, true, true},
      {"a stray log of garbage next to a good file",
       [&](auto& d) {
         WriteProgress(d);
         WriteBytes(file(d).string() + "-wal", std::string(5000, '\x21'));
       },
       0, true, true},
      {"a read-only file",
       [&](auto& d) {
         WriteProgress(d);
         if (!MakeReadOnly(file(d))) GTEST_SKIP() << "no way to make a file read-only here";
       },
       1, true, false},
      {"a folder in its place", [&](auto& d) { std::filesystem::create_directories(file(d) / "inside"); }, 1, false,
       false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    c.damage(directory.path());
    if (::testing::Test::IsSkipped()) return;
    Engine engine;
    LogCapture log(engine.log());
    {
      Settings settings(engine, directory.path());
      EXPECT_EQ(log.Warnings(), c.warnings) << (log.lines().empty() ? "" : log.lines().front().text);
      EXPECT_EQ(settings.GetInt("level"), c.progressKept ? 5 : 0);
      EXPECT_EQ(settings.GetInt("Horn"), c.progressKept ? 1 : 0);
      EXPECT_EQ(settings.persistent(), c.persistent);
      settings.SetInt("level", 6);
      EXPECT_EQ(settings.Save(), c.persistent);
      EXPECT_EQ(settings.GetInt("level"), 6);
    }
    EXPECT_EQ(log.Warnings(), c.warnings) << "a later save warned again";
    if (c.persistent) {
      Settings reopened(engine, directory.path());
      EXPECT_EQ(reopened.GetInt("level"), 6);
      EXPECT_EQ(reopened.GetInt("Horn"), c.progressKept ? 1 : 0);
    }
    if (std::filesystem::is_regular_file(file(directory.path()))) SetImmutable(file(directory.path()), false);
  }
}

}  // namespace
}  // namespace chimera::testing
