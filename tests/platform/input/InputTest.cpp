/*
 * Feeds the input service from scripts and recordings, one engine frame at a time, and compares
 * what it reports in each frame. A source is moved into the service before the first frame, and
 * its frame numbers count from 1. The recording tests write text files, either through the service
 * itself or by hand, and load them into a replay source, which must give back equal frames or
 * refuse with the line at fault.
 */
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "testing/TempDirectory.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() {}
}  // namespace testing

namespace {

struct Observed {
  bool down, held, up;
  Vector2 position;
};

// Samples straight after each frame, because down and up hold for a single frame and would be lost
// if read later. Entry i of the result belongs to script frame i + 1.
std::vector<Observed> RunFrames(Engine& engine, int frames) {
  Input& input = engine.Get<Input>();
  std::vector<Observed> seen;
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0f / 60.0f);
    seen.push_back({input.GetPointerDown(), input.GetPointer(), input.GetPointerUp(), input.pointerPosition()});
  }
  return seen;
}

TEST(InputTest, ScriptedPressDragAndReleaseLandOnTheirFrames) {
  Engine engine;
  Input& input = engine.EmplaceService<Input>();
  auto script = std::make_unique<ScriptedInput>();
  script->At(2, ScriptedInput::Press({10, 20}));
  script->At(3, ScriptedInput::Move({30, 40}));
  script->At(5, ScriptedInput::Release());
  script->At(6, ScriptedInput::Press({1, 1}));
  script->At(6, ScriptedInput::Release());  // a tap within one frame
  input.SetSource(std::move(script));

  auto seen = RunFrames(engine, 7);
  struct Expected {
    bool down, held, up;
  };
  // The press on frame 2 reads as down and held, frames 3 and 4 as held only, and the release on
  // frame 5 as up only. The tap on frame 6 reports down and up together but not held, since the
  // pointer is already up when the frame is read.
  const Expected expected[] = {{false, false, false}, {true, true, false}, {false, true, false}, {false, true, false},
                               {false, false, true},  {true, false, true}, {false, false, false}};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(seen[i].down, expected[i].down);
    EXPECT_EQ(seen[i].held, expected[i].held);
    EXPECT_EQ(seen[i].up, expected[i].up);
  }
  EXPECT_EQ(seen[1].position, (Vector2{10, 20}));
  // Index 3 is frame 4, which has no event of its own: the position moved to on frame 3 stays.
  EXPECT_EQ(seen[3].position, (Vector2{30, 40}));
}

TEST(InputTest, KeysAndRawAxes) {
  Engine engine;
  Input& input = engine.EmplaceService<Input>();
  auto script = std::make_unique<ScriptedInput>();
  script->At(1, ScriptedInput::KeyDown(KeyCode::Left));
  script->At(2, ScriptedInput::KeyDown(KeyCode::D));
  script->At(3, ScriptedInput::KeyUp(KeyCode::Left));
  script->At(3, ScriptedInput::KeyDown(KeyCode::W));
  input.SetSource(std::move(script));
  engine.Frame(0.016f);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Left));
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
  engine.Frame(0.016f);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Left));
  EXPECT_TRUE(input.GetKey(KeyCode::Left));
  // Left is still held while D goes down, so -1 and +1 cancel to 0. Once Left is released on frame
  // 3, D alone gives 1.
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  engine.Frame(0.016f);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Left));
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
}

TEST(InputTest, ARecordingReplaysTheSameFrames) {
  std::string path = (std::filesystem::temp_directory_path() / "chimera_input_recording.txt").string();
  std::vector<InputFrame> recorded;
  {
    // This engine and its input end with the block, so the file is read only after its writer is
    // gone.
    Engine engine;
    Input& input = engine.EmplaceService<Input>();
    auto script = std::make_unique<ScriptedInput>();
    script->At(1, ScriptedInput::Press({100.25f, 200.125f}));
    // One third has no exact binary form, so the replay matches only if the text keeps enough
    // digits to restore the same float.
    script->At(2, ScriptedInput::Move({1.0f / 3.0f, 7}));
    script->At(2, ScriptedInput::KeyDown(KeyCode::Space));
    script->At(4, ScriptedInput::Release());
    input.SetSource(std::move(script));
    std::string error;
    ASSERT_TRUE(input.RecordTo(path, error)) << error;
    // Frames 3 and 5 have no scripted event but are recorded too, which is why the replay must
    // count five frames and not three.
    for (int i = 0; i < 5; ++i) {
      engine.Frame(0.016f);
      recorded.push_back(input.frame());
    }
  }
  Engine engine;
  Input& input = engine.EmplaceService<Input>();
  auto replay = std::make_unique<ReplayInput>();
  std::string error;
  ASSERT_TRUE(replay->Load(path, error)) << error;
  EXPECT_EQ(replay->frameCount(), 5u);
  input.SetSource(std::move(replay));
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.016f);
    EXPECT_EQ(input.frame(), recorded[static_cast<size_t>(i)]) << "frame " << i + 1;
  }
  std::remove(path.c_str());
}

TEST(InputTest, ABrokenRecordingIsRefusedWithItsLine) {
  std::string path = (std::filesystem::temp_directory_path() / "chimera_input_broken.txt").string();
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("chimera input recording 1\n1 2 010 - - -\n1 2 0x0 - - -\n", f);
    std::fclose(f);
  }
  ReplayInput replay;
  std::string error;
  EXPECT_FALSE(replay.Load(path, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST(InputTest, RecordingsPastALimitOrWithPositionsThatAreNotNumbersAreRefused) {
  const std::string header = "chimera input recording 1\n";
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  };
  // The two long cases hold 3 << 20 = 3,145,728 bytes without a line end, so a reader has to give
  // up at a limit instead of collecting the whole line. The pointer cases are texts that common
  // number parsers accept as nan or infinity; 1e39 is finite as written but above the largest
  // float, about 3.4e38.
  const Case cases[] = {
      {"a first line without an end", std::string(3 << 20, '\0'), "line 1: not an input recording"},
      {"a frame line without an end", header + "1 2 000 - - -\n" + std::string(3 << 20, '7'), "line 3: longer than"},
      {"a pointer at nan", header + "nan 2 110 - - -\n", "line 2: not a recorded frame"},
      {"a pointer at inf", header + "1 inf 100 - - -\n", "line 2: not a recorded frame"},
      {"a pointer at -inf", header + "1 2 100 - - -\n-inf 2 100 - - -\n", "line 3: not a recorded frame"},
      {"a pointer beyond a float", header + "1e39 2 100 - - -\n", "line 2: not a recorded frame"},
  };
  testing::TempDirectory folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder.path() / "recording.txt";
    testing::WriteBytes(path, c.content);
    ReplayInput replay;
    std::string error;
    EXPECT_FALSE(replay.Load(path.string(), error));
    // Only a part of the message is compared, so the exact length limit can change without
    // touching this test.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(InputTest, APressOnAnOverlayControlIsMarked) {
  Engine engine;
  Input& input = engine.EmplaceService<Input>();
  // The filter claims every press left of x = 50: the one at 10 is marked, the one at 100 is not.
  input.AddPressFilter([](Vector2 p) { return p.x < 50; });
  auto script = std::make_unique<ScriptedInput>();
  script->At(1, ScriptedInput::Press({10, 10}));
  script->At(2, ScriptedInput::Release());
  script->At(3, ScriptedInput::Press({100, 10}));
  input.SetSource(std::move(script));
  engine.Frame(0.016f);
  EXPECT_TRUE(input.pressOnOverlay());
  engine.Frame(0.016f);
  // The third frame brings a new press, which must replace the mark left by the first one.
  engine.Frame(0.016f);
  EXPECT_FALSE(input.pressOnOverlay());
  EXPECT_TRUE(input.GetPointerDown());
}

}  // namespace
}  // namespace chimera
