#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// Starts copies of the store at the same moment on one data folder, as a player who taps the
// game's icon twice does. Each copy writes its own key and saves; a copy exits non-zero when it
// saw a warning or could not keep its values on disk.
void StartCopiesAtOnce(const std::filesystem::path& directory, int copies) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      char go;
      if (read(gate[0], &go, 1) != 0) _exit(5);  // every copy waits here until the gate closes
      Engine engine;
      LogCapture log(engine.log());
      bool saved = false;
      {
        Settings settings(engine, directory);
        settings.SetInt("copy" + std::to_string(copy), copy + 1);
        saved = settings.Save() && settings.persistent();
      }
      _exit(!saved ? 3 : log.Warnings() != 0 ? 4 : 0);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // opens the gate for all of them at once
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a copy ended with status " << status << " (3: not saved, 4: warned)";
  }
}

void ExpectNothingMovedAside(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST(SettingsCopiesTest, CopiesStartedAtOnceOnAnEmptyFolderShareOneFile) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDirectory directory;
    StartCopiesAtOnce(directory.path(), 8);
    ExpectNothingMovedAside(directory.path());
    Engine engine;
    LogCapture log(engine.log());
    Settings settings(engine, directory.path());
    for (int copy = 0; copy < 8; ++copy) EXPECT_EQ(settings.GetInt("copy" + std::to_string(copy)), copy + 1) << copy;
    EXPECT_EQ(log.Warnings(), 0);
  }
}

TEST(SettingsCopiesTest, CopiesStartedAtOnceOnAGoodFileKeepIt) {
  for (int copies = 2; copies <= 8; ++copies) {
    SCOPED_TRACE(std::to_string(copies) + " copies");
    TempDirectory directory;
    Engine engine;
    LogCapture log(engine.log());
    {
      Settings settings(engine, directory.path());
      settings.SetInt("level", 7);
      settings.SetInt("Horn", 1);
    }
    StartCopiesAtOnce(directory.path(), copies);
    ExpectNothingMovedAside(directory.path());
    Settings settings(engine, directory.path());
    EXPECT_EQ(settings.GetInt("level"), 7);
    EXPECT_EQ(settings.GetInt("Horn"), 1);
    for (int copy = 0; copy < copies; ++copy) EXPECT_EQ(settings.GetInt("copy" + std::to_string(copy)), copy + 1);
    EXPECT_EQ(log.Warnings(), 0);
  }
}

// Two copies open at once, each with what it read at its start: what one adds to the stored
// count is added to what the other stored meanwhile, and neither copy's claims are lost.
TEST(SettingsCopiesTest, AddingCountsWhatAnotherOpenCopySavedMeanwhile) {
  TempDirectory directory;
  Engine engine;
  LogCapture log(engine.log());
  Settings early(engine, directory.path());
  Settings later(engine, directory.path());
  early.SetInt("Horn", 1);
  // Sent to the background, as a phone does: the copy lets go of its file and opens it again.
  early.Close();
  for (int win = 0; win < 3; ++win) EXPECT_EQ(later.Add("level", 1), win);
  later.SetInt("Spike", 1);
  EXPECT_EQ(early.GetInt("level"), 0) << "a copy sees another's values only when it reads again";
  EXPECT_EQ(early.Add("level", 1), 3);
  EXPECT_EQ(early.GetInt("level"), 4);
  later.Reload();
  EXPECT_EQ(later.GetInt("level"), 4);
  EXPECT_EQ(later.GetInt("Horn"), 1);
  EXPECT_EQ(later.GetInt("Spike"), 1) << "a value not saved yet stays as it was written";
  EXPECT_TRUE(later.Save());
  Settings reopened(engine, directory.path());
  EXPECT_EQ(reopened.GetInt("level"), 4);
  EXPECT_EQ(reopened.GetInt("Horn"), 1);
  EXPECT_EQ(reopened.GetInt("Spike"), 1);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST(SettingsCopiesTest, AddingStopsAtTheLargestStoredNumber) {
  TempDirectory directory;
  Engine engine;
  Settings settings(engine, directory.path());
  settings.SetInt("level", INT32_MAX - 1);
  EXPECT_EQ(settings.Add("level", 1), INT32_MAX - 1);
  EXPECT_EQ(settings.Add("level", 1), INT32_MAX);
  EXPECT_EQ(settings.GetInt("level"), INT32_MAX);
  Settings reopened(engine, directory.path());
  EXPECT_EQ(reopened.GetInt("level"), INT32_MAX);
}

}  // namespace
}  // namespace chimera::testing
