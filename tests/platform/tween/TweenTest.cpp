/*
 * Drives tweens through whole engine frames and checks the values they leave on a transform, on a
 * test component or in local variables. A test starts tweens through the Tweens service, chains
 * options on the returned handle, then steps time in quarter seconds, so a one-second tween takes
 * four frames. Callback counters, the handle's IsActive and the service's counts show when a tween
 * has ended.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/Tweens.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() { RegisterTweenTypes(); }
}  // namespace testing

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so times land on pass boundaries

/// Values the generic tweens move through getters and setters.
class Gauge : public Component {
 public:
  float value = 0;
  Vector2 anchor;
  Color tint = Color::Black();
};

// The members build on one another in declaration order: the service and the object come from the
// engine, the transform and the gauge from the object. Reordering them would use a member before
// it is initialised.
class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  Tweens& tweens = Tweens::Of(engine);
  GameObject& object = engine.CreateObject("mover");
  Transform& node = object.transform();
  Gauge& gauge = object.AddComponent<Gauge>();

  // Starts from whatever gauge.value holds at the call. The lambdas write to the fixture's gauge,
  // so two of these running at once would overwrite each other.
  Tween TweenValue(float end, float duration) {
    return tweens.To(
        gauge, [this] { return gauge.value; }, [this](float v) { gauge.value = v; }, end, duration);
  }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
  }
};

TEST_F(TweenTest, PositionFollowsTheDefaultEaseToItsEndAndCompletesOnce) {
  node.SetPosition({2, 0, 0});
  int updates = 0, completions = 0;
  Tween tween = tweens.Position(node, {10, 0, 4}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  // Half a second in, x is 2 + 8 * 0.75 = 8 and z is 4 * 0.75 = 3.
  Frames(2);
  // Out-quadratic at half time has covered three quarters of the way.
  EXPECT_EQ(node.position(), (Vector3{8, 0, 3}));
  EXPECT_TRUE(tween.IsActive());
  Frames(2);
  EXPECT_EQ(node.position(), (Vector3{10, 0, 4}));
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  // Two more frames after the end show that neither callback fires again.
  Frames(2);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, EachKindMovesItsOwnProperty) {
  node.SetLocalScale({1, 2, 3});
  gauge.anchor = {0, 100};
  tweens.Scale(node, 3, 1.0f).SetEase(Ease::Linear);
  tweens
      .To(
          gauge, [this] { return gauge.anchor; }, [this](Vector2 v) { gauge.anchor = v; }, Vector2{50, 0}, 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .To(
          gauge, [this] { return gauge.tint; }, [this](Color c) { gauge.tint = c; }, Color(1, 0.5f, 0, 0), 1.0f)
      .SetEase(Ease::Linear);
  // Half way with linear easing, each component moves on its own: scale y goes from 2 to 2.5 while
  // z stays at 3, and alpha falls from black's 1 to 0.5.
  Frames(2);
  EXPECT_EQ(node.localScale(), (Vector3{2, 2.5f, 3}));
  EXPECT_EQ(gauge.anchor, (Vector2{25, 50}));
  EXPECT_EQ(gauge.tint, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(TweenTest, StartValueIsTakenWhenStartedAndFirstStepIsTheNextOne) {
  node.SetPosition({1, 0, 0});
  tweens.Position(node, {3, 0, 0}, 1.0f).SetEase(Ease::Linear);
  // Were the start read at the first step instead, x would be 100 - 97 * 0.25 = 75.75 after one
  // frame and not 1.5.
  node.SetPosition({100, 0, 0});  // moved after the start: the tween still runs from 1
  Tween follower;
  tweens
      .To(
          gauge, [this] { return gauge.value; }, [this](float v) { gauge.value = v; }, 1.0f, kFrame)
      .SetEase(Ease::Linear)
      .OnComplete([&] {
        // Set before the follower is created, so that it starts from 5. One frame later it stands
        // at 5 + 4 * 0.25 = 6.
        gauge.value = 5;
        follower = TweenValue(9, 1.0f).SetEase(Ease::Linear);
      });
  Frames(1);
  EXPECT_NEAR(node.position().x, 1.5f, 1e-5f);
  // Started inside this frame's tween step: it starts from 5 and has not moved yet.
  EXPECT_TRUE(follower.IsActive());
  EXPECT_EQ(gauge.value, 5.0f);
  Frames(1);
  EXPECT_EQ(gauge.value, 6.0f);
}

// Yoyo runs every second cycle backwards, so a quarter into cycle two it is at 7.5, and an even
// count ends back at 0. Incremental starts each cycle where the last one ended: 2.5, 12.5, 22.5,
// then 30. Only the first "loops" entries of atQuarters are read, so the two-cycle row's third is
// filler.
TEST_F(TweenTest, LoopModesOverThreeCycles) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    float atQuarters[3];  // a quarter into each cycle
    float last;
  };
  const Case cases[] = {
      {"restart", LoopType::Restart, 3, {2.5f, 2.5f, 2.5f}, 10},
      {"yoyo", LoopType::Yoyo, 3, {2.5f, 7.5f, 2.5f}, 10},
      {"yoyo, even count", LoopType::Yoyo, 2, {2.5f, 7.5f, 0}, 0},
      {"incremental", LoopType::Incremental, 3, {2.5f, 12.5f, 22.5f}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gauge.value = 0;
    int completions = 0;
    Tween tween =
        TweenValue(10, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (int cycle = 0; cycle < c.loops; ++cycle) {
      Frames(1);
      EXPECT_FLOAT_EQ(gauge.value, c.atQuarters[cycle]) << "cycle " << cycle;
      // Three frames reach the end of the cycle, and the next pass then steps a quarter into the
      // following one. The last cycle stops a frame short: with three loops that is 4 + 4 + 3 = 11
      // frames, so the completion count can be checked just before the twelfth.
      Frames(cycle + 1 < c.loops ? 3 : 2);
    }
    EXPECT_EQ(completions, 0) << "completed before its last cycle";
    Frames(1);
    EXPECT_FLOAT_EQ(gauge.value, c.last);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
  int completions = 0;
  TweenValue(1, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // Ten seconds, that is ten full cycles.
  Frames(40);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.CountOf(gauge), 1);
}

// From 350 to 10 the short way is 20 degrees forward through 360, giving 355 and then 0. Going
// through the numbers is 340 degrees back: 350 - 85 = 265, then 180. DeltaAngle compares modulo
// 360, so 0 and 360 count as equal.
TEST_F(TweenTest, RotationShortestTurnsTheShortWayAndEulerModeThroughTheNumbers) {
  struct Case {
    RotateMode mode;
    float yawAtQuarter, yawAtHalf;
  };
  for (const Case& c : {Case{RotateMode::Shortest, 355, 0}, Case{RotateMode::Euler, 265, 180}}) {
    SCOPED_TRACE(c.mode == RotateMode::Shortest ? "shortest" : "euler");
    node.SetEulerAngles({0, 350, 0});
    tweens.Rotation(node, {0, 10, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(node.eulerAngles().y, c.yawAtQuarter), 0, 1e-3f);
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(node.eulerAngles().y, c.yawAtHalf), 0, 1e-3f);
    Frames(2);
    EXPECT_TRUE(node.rotation() == Quaternion::Euler(0, 10, 0));
  }
}

TEST_F(TweenTest, ShortestRotationFollowsOvershootingEases) {
  node.SetEulerAngles({0, 0, 0});
  tweens.Rotation(node, {0, 90, 0}, 1.0f).SetEase(Ease::OutBack);
  Frames(3);
  // Out-back passes its end before settling; a clamped turn would stop at 90.
  float expected = 90 * Evaluate(Ease::OutBack, 0.75f);
  EXPECT_GT(expected, 90.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(node.eulerAngles().y, expected), 0, 1e-2f);
}

// After two frames the position is at 2 and the scale at 1.5, and a plain kill leaves them there.
// Completing jumps to the final values and runs the callbacks; three yoyo cycles end at the far
// side, hence x = 4.
TEST_F(TweenTest, KillingStopsWhereItIsOrCompletesFirst) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "stopping");
    node.SetPosition({0, 0, 0});
    node.SetLocalScale({1, 1, 1});
    gauge.value = 0;
    int completions = 0;
    tweens.Position(node, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
      ++completions;
    });
    tweens.Scale(node, 2, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween other = TweenValue(1, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(tweens.Kill(node, complete), 2);
    // One more frame shows that the killed tweens no longer write, while the gauge's tween moves
    // on to 0.75.
    Frames(1);
    EXPECT_EQ(node.position(), complete ? Vector3(4, 0, 0) : Vector3(2, 0, 0));
    EXPECT_EQ(node.localScale(), complete ? Vector3(2, 2, 2) : Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(completions, complete ? 2 : 0);
    EXPECT_EQ(tweens.CountOf(node), 0);
    // Only that target's tweens end.
    EXPECT_TRUE(other.IsActive());
    EXPECT_FLOAT_EQ(gauge.value, 0.75f);
    // It still has a quarter to run and would go on writing gauge.value in the next pass.
    other.Kill();
  }
}

TEST_F(TweenTest, AStaleHandleDoesNotReachTheTweenThatReusedItsPlace) {
  Tween first = TweenValue(1, kFrame);
  Frames(1);
  ASSERT_FALSE(first.IsActive());
  Tween second = TweenValue(2, 1.0f);
  // The first tween has ended, so calls through its handle must do nothing: the second one stays
  // active, keeps its own callbacks and still reaches 2. A default-made handle takes the same
  // calls without effect.
  first.Kill();
  first.SetEase(Ease::InBounce).OnComplete([] { FAIL() << "a stale handle changed another tween"; });
  EXPECT_TRUE(second.IsActive());
  Frames(4);
  EXPECT_FLOAT_EQ(gauge.value, 2.0f);
  Tween empty;
  empty.SetLoops(3).Kill(true);
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently) {
  LogCapture log(engine.log());
  int updates = 0, completions = 0;
  tweens.Position(node, {1, 1, 1}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  engine.Frame(kFrame);
  engine.Destroy(object);  // goes at the end of the next frame, which still moves it
  Frames(3);
  // One update from the frame before Destroy and one from the frame that removes the object.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  float scaled = 0, real = 0;
  tweens
      .To(
          gauge, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .To(
          gauge, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetRealTime();
  // With the scale at 0 only the real-time tween moves, by two quarters to 0.5. At half scale the
  // same two frames add 0.25 to the scaled one and bring the other to its end.
  engine.time().timeScale = 0;
  Frames(2);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  engine.time().timeScale = 0.5f;
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(real, 1.0f);
}

// A target that is not finite gives an inactive handle and leaves the transform alone. A negative
// duration still runs: it reaches its end value on the next frame and completes once, even though
// endless loops were asked for. The three calls log three warnings between them, before any frame
// has run.
TEST_F(TweenTest, BadValuesAreReportedAndHarmless) {
  LogCapture log(engine.log());
  node.SetPosition({1, 2, 3});
  Tween nan = tweens.Position(node, {std::nanf(""), 0, 0}, 1.0f);
  Tween badTurn = tweens.Rotation(node, {0, INFINITY, 0}, 1.0f);
  EXPECT_FALSE(nan.IsActive());
  EXPECT_FALSE(badTurn.IsActive());
  int completions = 0;
  TweenValue(7, -1.0f).SetLoops(-1).OnComplete([&] { ++completions; });
  EXPECT_EQ(log.Warnings(), 3);
  Frames(1);
  EXPECT_EQ(node.position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(gauge.value, 7.0f);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace chimera
