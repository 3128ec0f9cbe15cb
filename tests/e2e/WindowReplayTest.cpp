#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "Chimera.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

/// The seed and frame time the committed play-through was recorded with.
constexpr const char* kSeed = "7";
constexpr const char* kFrameTime = "0.0166667";

/// A recorded play-through, and how its level ends.
struct Playthrough {
  const char* file;
  const char* ending;
  int storedLevel;
};

std::string DataFile(const char* name) { return std::string(CHIMERA_SOURCE_DIR) + "/tests/data/" + name; }

bool XvfbInstalled() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

/// An X server of its own on the first free display (Xvfb picks it and says which), so that the
/// test neither needs nor disturbs anyone's display; it ends with the object.
class OwnXServer {
 public:
  OwnXServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      const std::string fd = std::to_string(ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "600x1000x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~OwnXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  /// The display's name (":N"); empty when the server did not start.
  std::string display;

 private:
  pid_t pid_ = -1;
};

int RecordedFrames(const std::string& file) {
  std::ifstream in(file);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines - 1;  // the first line names the format
}

class WindowReplayTest : public ::testing::TestWithParam<Playthrough> {};

// A person's play-through of the first level, recorded in a window from the X server's mouse
// alone at a person's pace (scripts/record-playthrough.sh), must replay in a window to the same
// end: the win through at least the third wall, or the loss.
TEST_P(WindowReplayTest, ARecordedPlaythroughReplaysInAWindowToItsEnd) {
  if (!XvfbInstalled())
    GTEST_SKIP() << "Xvfb is not installed, so no window can be opened here; scripts/setup.sh installs it";
  const Playthrough& playthrough = GetParam();
  const std::string recording = DataFile(playthrough.file);
  const int frames = RecordedFrames(recording);
  ASSERT_GT(frames, 600) << recording;
  OwnXServer server;
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  const char* before = std::getenv("DISPLAY");
  const std::string kept = before ? before : "";
  setenv("DISPLAY", server.display.c_str(), 1);
  TempDirectory folder;
  const std::string data = (folder.path() / "data").string();
  const std::string sdkLog = (folder.path() / "sdk.jsonl").string();
  ProcessResult result = RunChimera({"--replay", recording, "--seed", kSeed, "--dt", kFrameTime, "--data-dir", data,
                                     "--sdk-log", sdkLog, "--frames", std::to_string(frames), "--mute"});
  if (before)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("no display here"), std::string::npos) << "the replay ran headless, not in a window";

  std::vector<std::string> events;
  std::ifstream in(sdkLog);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object()) events.push_back(event.value("event", "") + " " + std::to_string(event.value("level", -1)));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"level_started 0", std::string(playthrough.ending) + " 0"}))
      << result.output;
  if (playthrough.storedLevel > 0) {
    const size_t move = result.output.find("Move ");
    ASSERT_NE(move, std::string::npos) << result.output;
    EXPECT_GE(std::atoi(result.output.c_str() + move + 5), 2) << "the villain flew through fewer than three walls";
  }
  Engine engine;
  engine.log().SetEcho(false);
  Settings settings(engine, folder.path() / "data");
  EXPECT_EQ(settings.GetInt("level", -1), playthrough.storedLevel);
}

INSTANTIATE_TEST_SUITE_P(PersonsPace, WindowReplayTest,
                         ::testing::Values(Playthrough{"level1-win.txt", "level_completed", 1},
                                           Playthrough{"level1-loss.txt", "level_failed", -1}),
                         [](const ::testing::TestParamInfo<Playthrough>& run) {
                           return std::string(run.param.storedLevel > 0 ? "win" : "loss");
                         });

}  // namespace
}  // namespace chimera::testing
