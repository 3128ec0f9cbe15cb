#include <cmath>

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "locomotion/MultiLegWalkerCode.h"
#include "platform/physics/BoxCollider.h"

namespace chimera::testing {
namespace {

constexpr int kGroundLayer = 8;

/// A walker body with legs built to the walker's rig, over an optional flat ground at y = 0.
class WalkerRig {
 public:
  explicit WalkerRig(GameWorld& world, bool ground = true) : world_(world) {
    if (ground) {
      GameObject& floor = world.Make("Ground");
      floor.layer = kGroundLayer;
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    }
    body = &world.Make("Walker");
    body->transform().SetPosition({0, 1.2f, 0});
    walker = &body->AddComponent<MultiLegWalkerCode>();
    walker->layerMask = LayerMask::Of(kGroundLayer);
    walker->stance = 1.2f;
  }

  /// A leg root at a body-local point, with a thigh and shin of the given lengths and a short foot.
  Transform& AddLeg(const Vector3& at, float thigh = 1, float shin = 1, float foot = 0.2f) {
    GameObject& root = world_.Make("Leg" + std::to_string(walker->LegRoots.size()), body);
    root.transform().SetLocalPosition(at);
    GameObject& hip = world_.Make("HipJoint", &root);
    Bone("Thigh", hip, thigh);
    GameObject& knee = world_.Make("KneeJoint", &hip);
    knee.transform().SetLocalPosition({0, 0, -thigh});
    Bone("Shin", knee, shin);
    GameObject& ankle = world_.Make("AnkleJoint", &knee);
    ankle.transform().SetLocalPosition({0, 0, -shin});
    Bone("Foot", ankle, foot);
    walker->LegRoots.emplace_back(&root.transform());
    return root.transform();
  }
  /// Four legs at the corners of the body.
  void AddFourLegs() {
    for (Vector3 at :
         {Vector3{-0.5f, 0, 0.5f}, Vector3{0.5f, 0, 0.5f}, Vector3{-0.5f, 0, -0.5f}, Vector3{0.5f, 0, -0.5f}})
      AddLeg(at);
  }
  static Vector3 AnklePoint(const LegComponents& leg) { return leg.Ankle->position(); }

  GameObject* body = nullptr;
  MultiLegWalkerCode* walker = nullptr;

 private:
  void Bone(const std::string& name, GameObject& joint, float length) {
    GameObject& bone = world_.Make(name, &joint);
    bone.transform().SetLocalScale({0.1f, 0.1f, length});
  }
  GameWorld& world_;
};

TEST(GaitTest, WindowsAndCycleLengthsFollowTheOverlap) {
  struct Case {
    float overlap;
    float cycleLength;
    float windowStarts[4];
  };
  // Every window is one cycle unit long and opens (exclusive) where the next group's starts.
  for (const Case& c : {Case{1, 1, {0, 0, 0, 0}}, Case{0, 4, {0, 1, 2, 3}}, Case{0.5f, 2.5f, {0, 0.5f, 1, 1.5f}}}) {
    SCOPED_TRACE("overlap " + std::to_string(c.overlap));
    EXPECT_FLOAT_EQ(MultiLegWalkerCode::CycleLengthFor(4, c.overlap), c.cycleLength);
    for (int group = 0; group < 4; ++group) {
      const float start = c.windowStarts[group];
      EXPECT_FALSE(MultiLegWalkerCode::GaitWindowOpen(group, c.overlap, start));
      EXPECT_TRUE(MultiLegWalkerCode::GaitWindowOpen(group, c.overlap, start + 0.01f));
      EXPECT_TRUE(MultiLegWalkerCode::GaitWindowOpen(group, c.overlap, start + 1));
      EXPECT_FALSE(MultiLegWalkerCode::GaitWindowOpen(group, c.overlap, start + 1.01f));
    }
  }
  // An empty group still takes its place in the cycle.
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::CycleLengthFor(3, 0), 3.0f);
}

TEST(GaitTest, PatternsParseIntoGroupsOfSingleDigits) {
  struct Case {
    std::string pattern;
    std::vector<std::vector<int>> groups;
  };
  const std::vector<Case> cases = {
      {"0,1,2,3", {{0}, {1}, {2}, {3}}},
      {"01,23", {{0, 1}, {2, 3}}},
      {"10", {{1, 0}}},  // legs one and zero, never leg ten
      {"0,,1", {{0}, {}, {1}}},
      {",", {{}, {}}},
      {"", {{}}},
      {"0a,1", {{0}, {1}}},  // what is not a digit is skipped
  };
  GameWorld world;
  auto& walker = world.Make("Walker").AddComponent<MultiLegWalkerCode>();
  for (const Case& c : cases) {
    walker.walkPattern = c.pattern;
    walker.ConstructGait();
    EXPECT_EQ(walker.gaitdisposition, c.groups) << "pattern \"" << c.pattern << "\"";
  }
}

TEST(GaitTest, TheFootArcPeaksEarlyAndRestsJustAboveTheGround) {
  const float peak = Mathf::PI / 6;
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::StepLift(0.5f, peak), 0.25f);
  EXPECT_GT(MultiLegWalkerCode::StepLift(0.5f, peak), MultiLegWalkerCode::StepLift(0.5f, peak - 0.05f));
  EXPECT_GT(MultiLegWalkerCode::StepLift(0.5f, peak), MultiLegWalkerCode::StepLift(0.5f, peak + 0.05f));
  // Long steps lift no higher than 0.375, and come to rest 0.07 above the ground per unit (at most).
  for (float p = 0; p <= 1.0f; p += 0.01f) EXPECT_LE(MultiLegWalkerCode::StepLift(5, p), 0.375f);
  EXPECT_NEAR(MultiLegWalkerCode::StepLift(5, 1), 0.5f * std::sin(3.0f), 1e-6f);
  EXPECT_NEAR(MultiLegWalkerCode::StepLift(0.5f, 1), 0.25f * std::sin(3.0f), 1e-6f);
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::StepLift(0, 0.5f), 0.0f);
}

TEST(GaitTest, HipYawDifferenceIsTakenTheShortWay) {
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::RotateHip(10, 30), 20);
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::RotateHip(350, 10), 20);
  EXPECT_FLOAT_EQ(MultiLegWalkerCode::RotateHip(10, 350), -20);
}

class LegSolveTest : public ::testing::Test {
 protected:
  GameWorld world;
  WalkerRig rig{world, false};
  LegComponents* leg = nullptr;

  void SetUp() override {
    rig.body->transform().SetPosition({0, 0, 0});
    rig.walker->EvaluateLeg(&rig.AddLeg({0, 0, 0}, 1, 0.6f, 0.2f));
    leg = &rig.walker->Legs.back();
  }
};

TEST_F(LegSolveTest, AReachableTargetPutsTheAnkleOneFootAboveIt) {
  ASSERT_TRUE(leg->complete);
  EXPECT_FLOAT_EQ(leg->ThighLength, 1);
  EXPECT_FLOAT_EQ(leg->FootLength, 0.2f);
  for (Vector3 target : {Vector3{1.0f, -1.0f, 0.3f}, Vector3{0, -1.5f, 0.2f}, Vector3{-0.4f, -0.6f, -0.9f}}) {
    leg->target = target;
    rig.walker->OperateLeg(*leg);
    const Vector3 ankle = WalkerRig::AnklePoint(*leg);
    EXPECT_NEAR(ankle.x, target.x, 1e-3f);
    EXPECT_NEAR(ankle.y, target.y + 0.2f, 1e-3f);
    EXPECT_NEAR(ankle.z, target.z, 1e-3f);
    // The knee bends out to the root's up side of the line from the hip to the ankle, and the
    // foot points straight down.
    const Vector3 root = leg->Root->position();
    const Vector3 line = (ankle - root).Normalized();
    const Vector3 knee = leg->Knee->position() - root;
    EXPECT_GT(Vector3::Dot(knee - line * Vector3::Dot(knee, line), leg->Root->up()), 0.1f);
    EXPECT_NEAR((leg->Ankle->rotation() * Vector3::Back()).y, -1.0f, 1e-4f);
  }
}

TEST_F(LegSolveTest, AnOverStretchedLegPointsStraightAtItsGoal) {
  // Stretching from a bent pose: rounding at full reach must not leave the old bend in place.
  leg->target = {0.8f, -1.0f, 0.2f};
  rig.walker->OperateLeg(*leg);
  leg->target = {0, -0.2f, 5};
  rig.walker->OperateLeg(*leg);
  const Vector3 goal = leg->target + Vector3::Up() * 0.2f;
  const Vector3 towards = goal.Normalized();
  const Vector3 ankle = WalkerRig::AnklePoint(*leg);
  // The stretched leg reaches its full length along the line; rounding may leave it a hair bent.
  EXPECT_NEAR(ankle.Magnitude(), 1.6f, 2e-3f);
  EXPECT_GT(Vector3::Dot(ankle.Normalized(), towards), 0.9999f);
}

TEST_F(LegSolveTest, ATooNearTargetKeepsTheJointAnglesButStillTurnsTheLeg) {
  leg->target = {0.8f, -1.4f, 0.2f};
  rig.walker->OperateLeg(*leg);
  const Quaternion hip = leg->HipPitch->localRotation();
  const Quaternion knee = leg->Knee->localRotation();
  leg->target = {-0.2f, -0.25f, 0.0f};  // 0.21 from the root once the foot is added: nearer than 1 - 0.6
  rig.walker->OperateLeg(*leg);
  EXPECT_TRUE(leg->HipPitch->localRotation() == hip);
  EXPECT_TRUE(leg->Knee->localRotation() == knee);
  EXPECT_LT(leg->Root->forward().x, -0.9f);  // turned toward the new goal
  EXPECT_TRUE(leg->HipPitch->localRotation().IsFinite());
}

TEST(WalkerTest, FourLegsWalkForwardWithTheirFeetOnTheGround) {
  GameWorld world;
  WalkerRig rig(world);
  rig.AddFourLegs();
  rig.walker->walkPattern = "03,12";
  rig.walker->GaitOverlap = 0;
  rig.walker->gaitLength = 0.6f;
  rig.walker->WalkSpeed = 3;
  world.Step();
  MultiLegWalkerCode& walker = *rig.walker;
  ASSERT_EQ(walker.Legs.size(), 4u);
  EXPECT_FLOAT_EQ(walker.WalkCycleLength, 2.0f);
  for (const LegComponents& leg : walker.Legs) EXPECT_NEAR(leg.target.y, 0, 1e-4f);
  // Standing still, the legs re-plant in place and the body stays.
  const Vector3 still = rig.body->transform().position();
  world.Step(60);
  EXPECT_NEAR(Vector3::Distance(rig.body->transform().position(), still), 0, 0.05f);

  walker.MoveDirection = {0, 0, 1};
  walker.FaceDirection = {0, 0, 1};
  const Vector3 start = rig.body->transform().position();
  float highest = 0;
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    for (const LegComponents& leg : walker.Legs) {
      EXPECT_GE(leg.target.y, -1e-4f);
      highest = std::max(highest, leg.target.y);
    }
  }
  const Vector3 end = rig.body->transform().position();
  EXPECT_GT(end.z - start.z, 3.0f);
  EXPECT_NEAR(end.x, start.x, 0.05f);
  EXPECT_LE(highest, 0.375f + 0.005f);  // the ground probes carry the physics' rounding
  EXPECT_GT(highest, 0.1f);             // the feet did lift
  // The body rides stance above its feet (as they stood at the start of the frame).
  EXPECT_NEAR(end.y, walker.GetAvgLegPosition().y + walker.stance, 0.05f);
}

TEST(WalkerTest, TheBodyTurnsTowardItsFacingAtTheTurnSpeed) {
  GameWorld world;
  WalkerRig rig(world);
  rig.AddFourLegs();
  rig.walker->TurnSpeed = 2;
  rig.walker->FaceDirection = {1, 0, 0};
  world.Step(3);
  const float turned = Vector3::Angle(rig.body->transform().forward(), {0, 0, 1});
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 90.0f);
  world.Step(240);
  EXPECT_GT(rig.body->transform().forward().x, 0.999f);
}

TEST(WalkerTest, BrokenRigsPatternsAndMissingGroundNeitherCrashNorThrowTheBodyAway) {
  GameWorld world;
  LogCapture log(world.engine.log());
  WalkerRig rig(world, false);
  rig.AddFourLegs();
  // A fifth root without its joints, and a pattern with a letter and a leg that does not exist.
  GameObject& bare = world.Make("BareLeg", rig.body);
  rig.walker->LegRoots.emplace_back(&bare.transform());
  rig.walker->LegRoots.emplace_back();
  rig.walker->walkPattern = "0x4,79,1";
  rig.walker->MoveDirection = {0, 0, 1};
  const Vector3 start = rig.body->transform().position();
  world.Step(120);
  const MultiLegWalkerCode& walker = *rig.walker;
  ASSERT_EQ(walker.Legs.size(), 6u);
  EXPECT_FALSE(walker.Legs[4].complete);
  EXPECT_FALSE(walker.Legs[5].complete);
  EXPECT_GE(log.Count("has no hip joint"), 1);
  EXPECT_GE(log.Count("has no root"), 1);
  EXPECT_GE(log.Count("which is not a leg number"), 1);
  EXPECT_GE(log.Count("names leg 7 but there are 6 legs"), 1);
  // With no ground under any probe the feet stay at their rest points and no step starts.
  for (const LegComponents& leg : walker.Legs) EXPECT_GE(leg.stepPercentage, 1.0f);
  const Vector3 now = rig.body->transform().position();
  EXPECT_TRUE(now.IsFinite());
  EXPECT_LT(Vector3::Distance(now, start), 3.0f);

  // A walker with no working leg at all stays where it stands.
  GameObject& lame = world.Make("Lame");
  lame.transform().SetPosition({3, 2, 1});
  auto& lameWalker = lame.AddComponent<MultiLegWalkerCode>();
  lameWalker.LegRoots.emplace_back(&world.Make("Stub", &lame).transform());
  world.Step(10);
  EXPECT_TRUE(lame.transform().position() == Vector3(3, 2, 1));
}

}  // namespace
}  // namespace chimera::testing
