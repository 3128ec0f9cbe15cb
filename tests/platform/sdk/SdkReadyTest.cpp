/*
 * Checks when an Sdk service tells its listeners that it is ready. Initialise starts the wait,
 * frames of the engine run it down in unscaled time, and the listeners are called from within a
 * frame and not from Initialise itself. A listener added later, even by another listener, is
 * called in the next frame, and each is called once. The last test covers how Instance finds or
 * creates the service.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
// The test registration header expects this function, and there are no types to register here. It
// stays outside the unnamed namespace so that other source files can link to it.
void RegisterTestTypes() {}

namespace {

TEST(SdkReadyTest, ReadyComesAfterTheDelayInRealTimeUnderAFixedFrameTime) {
  // Frame times are exact in binary, so the frame where the delay runs out is exact too.
  struct Case {
    const char* name;
    float delay;
    float frameTime;
    float timeScale;
    // The delay divided by the frame time, and at least 1: 0.5 / 0.125 = 4. Frames are counted
    // from 1.
    int readyFrame;
    int warnings;
  };
  const Case cases[] = {
      {"the default half second", 0.5f, 0.125f, 1, 4, 0},
      {"paused time does not hold it back", 0.5f, 0.125f, 0, 4, 0},
      {"long frames count in full, not capped", 1.0f, 0.5f, 1, 2, 0},
      {"no delay still waits for a frame", 0, 0.125f, 1, 1, 0},
      {"a longer delay", 1.0f, 0.25f, 1, 4, 0},
      {"a negative delay means the default", -2.0f, 0.125f, 1, 4, 1},
      {"a delay that is not a number means the default", NAN, 0.125f, 1, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log(engine.log());
    engine.time().timeScale = c.timeScale;
    Sdk& sdk = engine.EmplaceService<Sdk>(SdkSettings{c.delay, ""});
    std::vector<int> first, second;
    // Each call adds a frame number, so a list with the one expected number proves both the moment
    // and that there was no second call.
    sdk.AddReadyListener([&] { first.push_back(engine.time().frameCount); });
    sdk.AddReadyListener([&] { second.push_back(engine.time().frameCount); });
    sdk.Initialise();
    EXPECT_TRUE(first.empty()) << "ready was reported from inside Initialise";
    // Three more frames would show a repeated report or a ready state that did not last.
    for (int frame = 1; frame <= c.readyFrame + 3; ++frame) {
      engine.Frame(c.frameTime);
      EXPECT_EQ(sdk.ready(), frame >= c.readyFrame) << "frame " << frame;
    }
    EXPECT_EQ(first, std::vector<int>{c.readyFrame});
    EXPECT_EQ(second, std::vector<int>{c.readyFrame});
    EXPECT_EQ(log.Warnings(), c.warnings);
  }
}

TEST(SdkReadyTest, ReadyIsReportedAtTheRoutineStepAndLateListenersAreCalledOnce) {
  Engine engine;
  LogCapture log(engine.log());
  Sdk& sdk = engine.EmplaceService<Sdk>(SdkSettings{0, ""});
  std::vector<std::string> marks;
  auto mark = [&](const std::string& what) { marks.push_back(what + "@" + std::to_string(engine.time().frameCount)); };
  // Initialise runs early in frame 2 with no delay, so ready falls in that same frame, between
  // Update and LateUpdate.
  engine.AddHook(FramePhase::Start, [&] {
    if (engine.time().frameCount == 2) sdk.Initialise();
  });
  engine.AddHook(FramePhase::Update, [&] { mark("update"); });
  engine.AddHook(FramePhase::LateUpdate, [&] { mark("late"); });
  sdk.AddReadyListener([&] {
    mark("ready");
    // Added while the listeners are being called, so it waits for frame 3 and is not run in the
    // same pass.
    sdk.AddReadyListener([&] { mark("added by a listener"); });
  });
  for (int i = 0; i < 4; ++i) engine.Frame(1.0f / 60.0f);
  // Frame 4 is over, so this one is called in frame 5, again after Update.
  sdk.AddReadyListener([&] { mark("added after ready"); });
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  sdk.Initialise();  // a second call must not report ready again
  engine.Frame(1.0f / 60.0f);

  const std::vector<std::string> expected = {
      "update@1",
      "late@1",
      "update@2",
      "ready@2",
      "late@2",
      "update@3",
      "added by a listener@3",
      "late@3",
      "update@4",
      "late@4",
      "update@5",
      "added after ready@5",
      "late@5",
      "update@6",
      "late@6",
      "update@7",
      "late@7",
  };
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(log.Count("sdk: ready"), 1);
}

TEST(SdkReadyTest, InstanceIsTheEnginesOneSdk) {
  Engine engine;
  Sdk& added = engine.EmplaceService<Sdk>();
  EXPECT_EQ(&Sdk::Instance(engine), &added);

  // With no service present, Instance makes one and registers it, so later lookups find the same
  // object.
  Engine bare;
  Sdk& made = Sdk::Instance(bare);
  EXPECT_EQ(&Sdk::Instance(bare), &made);
  EXPECT_EQ(bare.FindService<Sdk>(), &made);
}

}  // namespace
}  // namespace testing
}  // namespace chimera
