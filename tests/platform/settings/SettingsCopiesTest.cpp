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

}  // namespace
}  // namespace chimera::testing
