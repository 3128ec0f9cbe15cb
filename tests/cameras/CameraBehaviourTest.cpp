/*
 * Checks two camera helpers in a stepped world: one turns a size into the weights of two blended
 * cameras, the other points a virtual camera at the creature. The mixer tests set the size, or a
 * node to read it from, step the world, then read the weights and the size written back. The
 * target test depends on order, because it compares a camera set up before the creature exists
 * with one set up after.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "cameras/CameraMixerSizeBased.h"
#include "cameras/CameraTarget.h"
#include "game/GameWorld.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera::testing {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  GameWorld world;
  // Members are initialised in declaration order, so the world must stay above the object, and the
  // object above its components.
  GameObject& mixObject = world.Make("FollowCamera");
  MixingCamera& mixer = mixObject.AddComponent<MixingCamera>();
  CameraMixerSizeBased& blend = mixObject.AddComponent<CameraMixerSizeBased>();

  void SetUp() override {
    // Near is made first and so takes weight 0, leaving weight 1 to Far.
    world.Make("Near", &mixObject).AddComponent<VirtualCamera>();
    world.Make("Far", &mixObject).AddComponent<VirtualCamera>();
    blend.minSize = 1;
    blend.maxSize = 3;
    blend.miximgCamera = &mixer;
  }
};

TEST_F(MixerTest, WeightsFollowTheSizeAndStopAtTheBounds) {
  struct Case {
    float size, first, second, kept;
  };
  // The second weight is (size - minSize) / (maxSize - minSize): 2.5 gives 1.5 / 2 = 0.75, and the
  // first gets the remaining 0.25. Sizes beyond a bound are also written back clamped, so 9
  // becomes 3.
  for (const Case& c : {Case{0.2f, 1, 0, 1}, Case{1, 1, 0, 1}, Case{2, 0.5f, 0.5f, 2}, Case{2.5f, 0.25f, 0.75f, 2.5f},
                        Case{3, 0, 1, 3}, Case{9, 0, 1, 3}}) {
    blend.m_size = c.size;
    world.Step();
    EXPECT_FLOAT_EQ(mixer.GetWeight(0), c.first) << "size " << c.size;
    EXPECT_FLOAT_EQ(mixer.GetWeight(1), c.second) << "size " << c.size;
    EXPECT_FLOAT_EQ(blend.m_size, c.kept) << "size " << c.size;
  }
}

TEST_F(MixerTest, TheSizeCanComeFromAGrowingNode) {
  GameObject& creature = world.Make("Creature");
  // Only the x scale counts: (1.5 - 1) / 2 = 0.25, whatever y and z hold.
  creature.transform().SetLocalScale({1.5f, 9, 9});
  blend.useObjectReference = true;
  blend.m_object = &creature.transform();
  world.Step();
  EXPECT_FLOAT_EQ(mixer.GetWeight(1), 0.25f);
  creature.transform().SetLocalScale({4, 1, 1});
  world.Step();
  EXPECT_FLOAT_EQ(mixer.GetWeight(1), 1);
  EXPECT_FLOAT_EQ(blend.m_size, 3);
}

TEST_F(MixerTest, ABoundlessRangeShowsTheFirstCameraAndWarnsOnce) {
  LogCapture log(world.engine.log());
  // With minSize 1, the first bound makes the range zero, which would divide by zero, and the
  // second makes it negative. Both bounds together may log just one warning.
  for (float top : {1.0f, 0.5f}) {
    blend.maxSize = top;
    blend.m_size = 2;
    world.Step(3);
    EXPECT_FLOAT_EQ(mixer.GetWeight(0), 1) << "maxSize " << top;
    EXPECT_FLOAT_EQ(mixer.GetWeight(1), 0) << "maxSize " << top;
    EXPECT_TRUE(std::isfinite(blend.m_size));
  }
  EXPECT_EQ(log.Count("is not above minSize"), 1);
}

TEST_F(MixerTest, EditingSnapsTheSizeToTheNearerBoundWithoutTouchingTheWeights) {
  mixer.SetWeight(0, 0.3f);
  blend.m_size = 7;
  // Called directly, with no step between, so a changed weight could only come from OnValidate
  // itself.
  blend.OnValidate();
  EXPECT_FLOAT_EQ(blend.m_size, 3);
  blend.m_size = -2;
  blend.OnValidate();
  EXPECT_FLOAT_EQ(blend.m_size, 1);
  EXPECT_FLOAT_EQ(mixer.GetWeight(0), 0.3f);
  // Without a mixing camera nothing is touched at all.
  blend.miximgCamera = Ref<MixingCamera>();
  blend.m_size = 7;
  world.Step();
  EXPECT_FLOAT_EQ(blend.m_size, 7);
}

TEST(CameraTargetTest, TheCameraFollowsTheCreatureOnlyWhenItIsLive) {
  GameWorld world;
  GameObject& early = world.Make("EarlyCamera");
  auto& earlyCamera = early.AddComponent<VirtualCamera>();
  GameObject& mark = world.Make("Mark");
  earlyCamera.follow = &mark.transform();
  early.AddComponent<CameraTarget>();
  world.Step();
  EXPECT_EQ(earlyCamera.follow.Get(), &mark.transform());
  EXPECT_FALSE(earlyCamera.lookAt);

  GameObject& creature = world.Make("Creature");
  creature.AddComponent<ReferenceBody>();
  GameObject& late = world.Make("FollowCamera");
  // Kept inactive until both components are on, so the target finds its camera on activation; that
  // reference is checked before any step, the follow and look-at nodes after one.
  late.SetActive(false);
  auto& lateCamera = late.AddComponent<VirtualCamera>();
  auto& target = late.AddComponent<CameraTarget>();
  late.SetActive(true);
  EXPECT_EQ(target.virtualCamera.Get(), &lateCamera);
  world.Step();
  EXPECT_EQ(lateCamera.follow.Get(), &creature.transform());
  EXPECT_EQ(lateCamera.lookAt.Get(), &creature.transform());
}

}  // namespace
}  // namespace chimera::testing
