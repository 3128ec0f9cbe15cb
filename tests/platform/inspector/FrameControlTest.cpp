/*
 * Checks pausing, single steps, frame statistics, and recording and replaying input. The recording
 * fixture writes a small scene to a temporary folder and loads it through the JSON loader, with a
 * scripted source standing in for the live input. A recording restarts the scene, and a replay
 * restarts it again, so the frames a Watcher sees and the random values can be compared between
 * the two runs. When either ends, the frame time is no longer fixed.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "InspectorTestTypes.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/inspector/RecordingControl.h"
#include "platform/io/JsonContentLoader.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

TEST(PauseTest, APausedWorldStandsStillAndStepsOneWholeFrameAtATime) {
  Engine engine;
  Watcher& watcher = engine.CreateObject("Watcher").AddComponent<Watcher>();
  int drawn = 0;
  // Counts drawn frames separately from world updates, because a paused engine still renders.
  engine.AddHook(FramePhase::Render, [&] { ++drawn; });
  engine.Frame(0.1f);
  engine.SetPaused(true);
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  // Still drawn, but no frame has passed.
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(watcher.updates, 1);
  EXPECT_EQ(engine.time().frameCount, 1);
  EXPECT_FLOAT_EQ(engine.time().time, 0.1f);

  // The step is used up by the next Frame call, and the one after it stands still again: two calls
  // raise updates from 1 to 2, not 3.
  engine.StepOneFrame();
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  EXPECT_EQ(watcher.updates, 2);
  EXPECT_EQ(engine.time().frameCount, 2);
  // The paused frames left no entry; only the two that ran the world are kept.
  EXPECT_EQ(engine.frameStats().size(), 2u);
  EXPECT_EQ(engine.frameStats().current().frame, 2);
  EXPECT_GT(engine.frameStats().current().totalMilliseconds, 0.0f);
  EXPECT_EQ(engine.frameStats().current().objects, 1);
}

TEST(FrameStatsTest, KeepsTheLastFramesOldestFirst) {
  FrameStats stats;
  // Begins five frames more than are kept, so frames 1 to 5 drop out and the oldest left is 6.
  for (int frame = 1; frame <= static_cast<int>(FrameStats::kKept) + 5; ++frame) stats.Begin(frame, 0.02f);
  ASSERT_EQ(stats.size(), FrameStats::kKept);
  EXPECT_EQ(stats.at(0).frame, 6);
  EXPECT_EQ(stats.current().frame, static_cast<int>(FrameStats::kKept) + 5);
}

constexpr const char* kScene = R"({ "objects": [ { "name": "Watcher", "components": [ { "type": "Watcher" } ] } ] })";

class RecordingTest : public ::testing::Test {
 protected:
  RecordingTest() {
    const auto assets = folder.path() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    WriteBytes(assets / "scenes/Level.json", kScene);
    engine.sceneList = {"scenes/Level.json"};
    engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets.string()));
    auto owned = std::make_unique<ScriptedInput>();
    script = owned.get();
    engine.EmplaceService<Input>().SetSource(std::move(owned));
  }

  // Looked up on each call because restarting the scene replaces the Watcher, and a reference held
  // from before would dangle.
  Watcher& CurrentWatcher() { return *engine.Roots().front()->GetComponent<Watcher>(); }

  // Declared before the engine, so it is destroyed after it and the files outlive their user.
  TempDirectory folder;
  Engine engine{EngineSettings{7}};
  // Borrowed: the Input service owns the source.
  ScriptedInput* script = nullptr;
  std::string error;
};

TEST_F(RecordingTest, AReplayMeetsTheSceneAfreshWithTheInputAsRecorded) {
  RecordingControl control(engine);
  ASSERT_TRUE(engine.LoadSceneNow(0));
  // Moves the world on from its start, so a recording that did not restart the scene would begin
  // from a different state.
  engine.Frame(0.02f);
  const std::string path = (folder.path() / "bug.txt").string();
  ASSERT_TRUE(control.StartRecording(path, error)) << error;
  EXPECT_TRUE(control.recording());
  std::vector<InputFrame> recorded;
  // The number of the next frame to run. Script events go by the engine's frame count, so the
  // press falls in the second recorded frame.
  const int first = engine.time().frameCount + 1;
  script->At(first + 1, ScriptedInput::Press({10, 20}));
  script->At(first + 2, ScriptedInput::Move({30, 40}));
  script->At(first + 3, ScriptedInput::Release());
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.02f);
    // The restart makes a new Watcher, so the list can be attached only after the first frame. It
    // therefore holds frames 2 to 5, four entries, and the replay does the same.
    if (i == 0) CurrentWatcher().seen = &recorded;  // the scene started afresh in the first frame
  }
  // Whatever time the frames were given, they took the replay's frame time.
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 1.0f / 60.0f);
  control.StopRecording();
  EXPECT_FALSE(control.recording());
  EXPECT_EQ(engine.fixedFrameTime(), 0.0f);
  // Drawn at the same point as after the replay; the two values agree only if both runs start the
  // generator alike and draw equally often.
  const float randomAfterRecording = engine.random().Value();

  // The file is a recording as --record writes it: a header and one line per frame.
  std::ifstream file(path);
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_EQ(line, "chimera input recording 1");
  int lines = 0;
  while (std::getline(file, line)) ++lines;
  EXPECT_EQ(lines, 5);

  // The replay reads from a source of its own, so this key stays queued until the script is the
  // source again, in the frame after the replay.
  script->Queue(ScriptedInput::KeyDown(KeyCode::Space));  // waits for the live input to be read again
  ASSERT_TRUE(control.StartReplay(path, error)) << error;
  EXPECT_TRUE(control.replaying());
  std::vector<InputFrame> replayed;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.02f);
    if (i == 0) CurrentWatcher().seen = &replayed;
  }
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(engine.random().Value(), randomAfterRecording);
  // Once the last recorded frame is played the input and the frame time are the window's again.
  EXPECT_FALSE(control.replaying());
  EXPECT_EQ(engine.fixedFrameTime(), 0.0f);
  engine.Frame(0.02f);
  EXPECT_TRUE(engine.Get<Input>().GetKey(KeyCode::Space));
}

TEST_F(RecordingTest, ABadRecordingIsRefusedAndChangesNothing) {
  RecordingControl control(engine);
  ASSERT_TRUE(engine.LoadSceneNow(0));
  const std::string path = (folder.path() / "bad.txt").string();
  WriteBytes(path, "not a recording\n");
  EXPECT_FALSE(control.StartReplay(path, error));
  EXPECT_EQ(error, path + ": line 1: not an input recording");
  EXPECT_FALSE(control.replaying());
  // The refused replay must not have swapped out the live source.
  EXPECT_EQ(engine.Get<Input>().source(), script);
  // The parent folders do not exist, so the file cannot be opened.
  EXPECT_FALSE(control.StartRecording((folder.path() / "no/such/dir.txt").string(), error));
  EXPECT_FALSE(control.recording());
}

}  // namespace
}  // namespace chimera::testing
