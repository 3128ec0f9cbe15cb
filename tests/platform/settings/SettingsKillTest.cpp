#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// How many times the child is killed: a short run in every suite, many more through
// scripts/long-tests.sh (CHIMERA_SETTINGS_KILLS).
int KillCount() {
  const char* text = std::getenv("CHIMERA_SETTINGS_KILLS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 40;
}

// SQLite's own verdict on the whole file, after it has replayed the log as the game would.
std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot be opened";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

// A child wins level after level, saving each win as the game does, and tells the parent on a
// pipe: 'b' before a save begins, 'd' once it has returned. The parent kills it at a random moment
// and checks that the stored level is every completed save, plus at most the one in flight.
TEST(SettingsKillTest, AKillAtAnyMomentKeepsEveryCompletedSaveAndASoundFile) {
  TempDirectory directory;
  const std::filesystem::path file = directory.path() / "settings.db";
  std::mt19937 random(200);
  std::uniform_int_distribution<int> pause(0, 20000);  // microseconds
  const int kills = KillCount();
  int level = 0, lost = 0, unsound = 0, inFlightLanded = 0;
  for (int round = 0; round < kills; ++round) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      Engine engine;
      engine.log().SetEcho(false);
      Settings settings(engine, directory.path());
      for (;;) {
        settings.SetInt("level", settings.GetInt("level") + 1);
        if (write(report[1], "b", 1) != 1) _exit(3);
        if (!settings.Save()) _exit(4);
        if (write(report[1], "d", 1) != 1) _exit(3);
      }
    }
    close(report[1]);
    int begun = 0, done = 0;
    auto count = [&](const char* bytes, ssize_t n) {
      for (ssize_t i = 0; i < n; ++i) (bytes[i] == 'b' ? begun : done) += 1;
    };
    // The kill comes at a random moment after the first save of this run, however slow the disk.
    for (char byte; done == 0 && read(report[0], &byte, 1) == 1;) count(&byte, 1);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
    char buffer[4096];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) count(buffer, n);
    close(report[0]);

    if (IntegrityOf(file) != "ok") ++unsound;
    Engine engine;
    LogCapture log(engine.log());
    Settings settings(engine, directory.path());
    const int stored = settings.GetInt("level");
    const int completed = level + done;
    const bool inFlight = begun > done;
    if (stored < completed || stored > completed + (inFlight ? 1 : 0)) ++lost;
    if (stored == completed + 1) ++inFlightLanded;
    EXPECT_EQ(log.Warnings(), 0) << "kill " << round << ": " << log.lines().front().text;
    level = stored;
  }
  EXPECT_EQ(unsound, 0) << "files that failed the integrity check";
  EXPECT_EQ(lost, 0) << "kills after which the stored level was not the completed saves";
  EXPECT_GE(level, kills) << "a run was killed before it saved";
  RecordProperty("kills", kills);
  RecordProperty("saves", level);
  RecordProperty("savesInFlightThatLanded", inFlightLanded);
  std::printf("%d kills, %d saves kept, %d saves in flight landed, %d unsound files, %d lost saves\n", kills, level,
              inFlightLanded, unsound, lost);
}

}  // namespace
}  // namespace chimera::testing
