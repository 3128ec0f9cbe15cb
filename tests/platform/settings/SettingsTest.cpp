#include <functional>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() {}

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Runs the body in a child process over this test's directory, then kills the child with
  // SIGKILL before any normal shutdown. The body returns false when something went wrong.
  void RunAndKill(const std::function<bool(Settings&)>& body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Engine childEngine;
      childEngine.log().SetEcho(false);
      Settings settings(childEngine, directory.path());
      if (!body(settings)) _exit(3);
      raise(SIGKILL);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise, status " << status;
  }

  TempDirectory directory;
  Engine engine;
  LogCapture log{engine.log()};
};

TEST_F(SettingsTest, AbsentKeysGiveTheDefaultAskedFor) {
  Settings settings(engine, directory.path());
  EXPECT_EQ(settings.GetInt("level"), 0);
  EXPECT_EQ(settings.GetInt("level", 7), 7);
  settings.SetInt("level", -3);
  EXPECT_EQ(settings.GetInt("level", 7), -3);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(SettingsTest, AKillRightAfterSaveKeepsTheSavedValuesOnly) {
  RunAndKill([](Settings& settings) {
    settings.SetInt("level", 1);
    settings.SetInt("Horn", 1);
    if (!settings.Save()) return false;
    settings.SetInt("level", 2);
    if (!settings.Save()) return false;
    settings.SetInt("level", 3);
    settings.SetInt("Tail", 1);
    return true;
  });
  // The commit lives in the log the killed process never checkpointed; it must still be there.
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "settings.db-wal"));

  Settings settings(engine, directory.path());
  EXPECT_EQ(settings.GetInt("level"), 2);
  EXPECT_EQ(settings.GetInt("Horn"), 1);
  EXPECT_EQ(settings.GetInt("Tail", -1), -1);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(SettingsTest, ANormalCloseSavesAndASaveAfterItStillLands) {
  {
    Settings settings(engine, directory.path());
    settings.SetInt("level", 4);
  }
  {
    Settings settings(engine, directory.path());
    EXPECT_EQ(settings.GetInt("level"), 4);
    settings.SetInt("Wing", 1);
    settings.Close();  // the game went to the background
    settings.SetInt("level", 5);
    // Resumed and won: this save must reach the file although the store was closed.
    ASSERT_TRUE(settings.Save());
    Settings reader(engine, directory.path());
    EXPECT_EQ(reader.GetInt("level"), 5);
  }
  Settings settings(engine, directory.path());
  EXPECT_EQ(settings.GetInt("level"), 5);
  EXPECT_EQ(settings.GetInt("Wing"), 1);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(SettingsTest, KeysWithQuotesAndSqlRoundTripAsData) {
  const std::vector<std::string> keys = {
      "level",
      "it's",
      "say \"hi\"",
      "x'); DROP TABLE settings; --",
      "' OR '1'='1",
      "%_*?",
      "",
      std::string("nul\0inside", 10),
      std::string("nul"),
      "Ünïcødé 部品",
  };
  {
    Settings settings(engine, directory.path());
    for (size_t i = 0; i < keys.size(); ++i) settings.SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(settings.Save());
  }
  Settings settings(engine, directory.path());
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(settings.GetInt(keys[i]), static_cast<int>(i) + 100) << "key [" << keys[i] << "]";
  EXPECT_EQ(log.Warnings(), 0);
}

}  // namespace
}  // namespace testing
}  // namespace chimera
