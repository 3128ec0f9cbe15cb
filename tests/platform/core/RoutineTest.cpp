#include <gtest/gtest.h>

#include "TestTypes.h"

namespace chimera::testing {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> marks;
  int pings = 0;

  Routine Steps() {
    marks.push_back("begin@" + std::to_string(engine().time().frameCount));
    co_await WaitFrame{};
    marks.push_back("frame@" + std::to_string(engine().time().frameCount));
    co_await WaitSeconds{5.0f / 128.0f};
    marks.push_back("seconds@" + std::to_string(engine().time().frameCount));
    co_await WaitRealSeconds{0.125f};
    marks.push_back("real@" + std::to_string(engine().time().frameCount));
  }
  void Ping() { ++pings; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      Reflect<Waiter>("Waiter").Base<Component>().Method<&Waiter::Ping>("Ping");
      registered = true;
    }
  }
  Engine engine;
};

TEST_F(RoutineTest, WaitsUnderAFixedFrameTime) {
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  engine.time().timeScale = 0.5f;    // scaled waits take twice as many real frames
  const float frame = 1.0f / 64.0f;  // exact in binary, so the sums are too
  engine.Frame(frame);
  w.StartRoutine(w.Steps());
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begin@1"}));
  for (int i = 0; i < 20; ++i) engine.Frame(frame);
  // Frame 2 resumes; 5/128 s of scaled time at 1/128 s per frame ends at frame 7; 1/8 s of real
  // time at 1/64 s per frame ends at frame 15.
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begin@1", "frame@2", "seconds@7", "real@15"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingStopsRoutines) {
  GameObject& object = engine.CreateObject("w");
  Waiter& w = object.AddComponent<Waiter>();
  w.StartRoutine(w.Steps());
  object.SetActive(false);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  object.SetActive(true);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(w.marks.size(), 1u);

  GameObject& other = engine.CreateObject("v");
  Waiter& v = other.AddComponent<Waiter>();
  v.StartRoutine(v.Steps());
  engine.Destroy(other);
  engine.Frame(0.02f);  // the routine must not resume into a destroyed component
  engine.Frame(0.02f);
  SUCCEED();
}

TEST_F(RoutineTest, DelayedCallsRunOnceTheirTimeHasPassedAndDieWithTheirComponent) {
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  engine.Frame(0.02f);
  w.Invoke("Ping", 0.05f);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(w.pings, 0);
  engine.Frame(0.02f);
  EXPECT_EQ(w.pings, 1);
  engine.Frame(0.02f);
  EXPECT_EQ(w.pings, 1);

  GameObject& other = engine.CreateObject("v");
  Waiter& v = other.AddComponent<Waiter>();
  v.Invoke("Ping", 0.01f);
  engine.Destroy(v);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(other.GetComponent<Waiter>(), nullptr);
}

}  // namespace
}  // namespace chimera::testing
