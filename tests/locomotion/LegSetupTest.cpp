/*
 * Checks how legs are attached and configured, and how the drivers feed the walker. LegAttacher
 * and WalkCodePropertyAdjuster write gait settings into MultiLegWalkerCode, while ControllerScript
 * and WandererScript write its directions; ProceduralAnimation moves feet on its own. The
 * components sit together on one body and find the walker there, so the tests add them, step a
 * frame, and then read the walker's fields.
 */
#include <gtest/gtest.h>

#include "assembly/VertexData.h"
#include "game/GameWorld.h"
#include "locomotion/ControllerScript.h"
#include "locomotion/LegAttacher.h"
#include "locomotion/MultiLegWalkerCode.h"
#include "locomotion/ProceduralAnimation.h"
#include "locomotion/WalkCodePropertyAdjuster.h"
#include "locomotion/WandererScript.h"
#include "platform/physics/BoxCollider.h"

namespace chimera::testing {
namespace {

// Derives spread and length from the stance, so the values found on the walker tell which preset
// was applied: a stance of 3 gives a spread of 0.3 and a length of 6.
LegWalkPatternData Preset(int legs, const std::string& pattern, float stance) {
  LegWalkPatternData preset;
  preset.numberOfLegs = legs;
  preset.walkPattern = pattern;
  preset.stance = stance;
  preset.gaitSpread = stance / 10;
  preset.gaitLength = stance * 2;
  preset.isBiped = legs == 2;
  return preset;
}

TEST(LegAttacherTest, PresetsApplyInOrderAndTheLastMatchWins) {
  GameWorld world;
  GameObject& body = world.Make("Body");
  auto& walker = body.AddComponent<MultiLegWalkerCode>();
  auto& attacher = body.AddComponent<LegAttacher>();
  // Two presets share a count of four, with different patterns and stances, to show which one
  // wins.
  attacher.legWalkPatternDatas = {Preset(2, "0,1", 1), Preset(4, "01,23", 2), Preset(4, "03,12", 3)};
  world.Step();
  ASSERT_EQ(attacher.multiLegWalker.Get(), &walker);
  std::vector<std::string> patterns;
  for (int i = 0; i < 4; ++i) {
    // The pattern is recorded after each leg, since a preset is chosen by the number of legs
    // attached so far.
    attacher.AddLeg(&world.Make("Leg", &body).transform());
    patterns.push_back(walker.walkPattern);
  }
  // No preset for one or three legs: the walker keeps what it had.
  EXPECT_EQ(patterns, (std::vector<std::string>{"0,1,2,3", "0,1", "0,1", "03,12"}));
  EXPECT_EQ(walker.LegRoots.size(), 4u);
  EXPECT_FLOAT_EQ(walker.stance, 3);
  EXPECT_FLOAT_EQ(walker.gaitSpread, 0.3f);
  EXPECT_FLOAT_EQ(walker.gaitLength, 6);
  // The two-leg preset had set this to true, so the four-leg preset must clear it again.
  EXPECT_FALSE(walker.isBiped);
  attacher.AddLeg(nullptr);  // nothing to add
  EXPECT_EQ(walker.LegRoots.size(), 4u);
}

TEST(LegAttacherTest, LegsGoOnlyBelowTheLimitOnTheNearestLowVertex) {
  GameWorld world;
  GameObject& body = world.Make("Body");
  // Moved off the origin so that a vertex's local position and its world position differ by 10 in
  // x.
  body.transform().SetPosition({10, 0, 0});
  auto& attacher = body.AddComponent<LegAttacher>();
  attacher.minY = 0.5f;
  EXPECT_FALSE(attacher.CanPlace({10, 0.5f, 0}));  // exactly at the limit
  EXPECT_TRUE(attacher.CanPlace({10, 0.49f, 0}));
  // No vertices at all: the body's own position, never the world's origin.
  VertexRawData none = attacher.PositionToPlaceLeg({0, 0, 0});
  EXPECT_TRUE(none.point == Vector3(10, 0, 0));
  EXPECT_TRUE(none.normal == Vector3::Zero());

  auto& mesh = body.AddComponent<VertexData>();
  mesh.vertices = {{0, 2, 0}, {1, 0, 0}, {-1, 0, 0}, {3, 0.6f, 0}};
  mesh.normals = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}};
  attacher.vertexData = &mesh;
  // In the body's space the request is at x = 4. The vertex at 3 is nearest, but its height of 0.6
  // is over the limit of 0.5, so the one at 1 is taken and returned in world space as 11.
  VertexRawData right = attacher.PositionToPlaceLeg({14, 0.6f, 0});  // the vertex at 3 is too high
  EXPECT_TRUE(right.point == Vector3(11, 0, 0));
  EXPECT_TRUE(right.normal == Vector3(1, 0, 0));
  VertexRawData left = attacher.PositionToPlaceLeg({8, 0, 0});
  EXPECT_TRUE(left.point == Vector3(9, 0, 0));
  attacher.minY = -1;  // nothing low enough: the first vertex as stored
  VertexRawData high = attacher.PositionToPlaceLeg({8, 0, 0});
  // This fallback is not moved into world space, so x stays 0 and not 10, and it carries a zero
  // normal although the mesh stores one for that vertex.
  EXPECT_TRUE(high.point == Vector3(0, 2, 0));
  EXPECT_TRUE(high.normal == Vector3::Zero());
}

TEST(WalkCodePropertyAdjusterTest, StanceAndStrideFollowTheBodysScale) {
  GameWorld world;
  GameObject& body = world.Make("Body");
  auto& walker = body.AddComponent<MultiLegWalkerCode>();
  walker.stance = 1.5f;
  walker.gaitLength = 2;
  auto& adjuster = body.AddComponent<WalkCodePropertyAdjuster>();
  // Three different values show that only the x scale counts: the stance becomes 1.5 * 2 = 3 and
  // the length 2 * 2 = 4.
  body.transform().SetLocalScale({2, 5, 7});
  world.Step();
  EXPECT_FLOAT_EQ(adjuster.realStance, 1.5f);
  EXPECT_FLOAT_EQ(walker.stance, 3);
  EXPECT_FLOAT_EQ(walker.gaitLength, 4);
  // The factors are added to the x scale before multiplying: 3 + 0.5 = 3.5 for the stance and 3 -
  // 1 = 2 for the length. Both start from the original values, not from the previous frame's
  // results, or the scaling would build up.
  adjuster.stanceFac = 0.5f;
  adjuster.gaintLenFac = -1;
  body.transform().SetLocalScale({3, 1, 1});
  world.Step();
  EXPECT_FLOAT_EQ(walker.stance, 1.5f * 3.5f);
  EXPECT_FLOAT_EQ(walker.gaitLength, 2 * 2.0f);
}

TEST(ProceduralAnimationTest, FeetStepAlongAHalfSineWhenTheGroundDriftsAway) {
  GameWorld world;
  GameObject& floor = world.Make("Ground");
  floor.layer = 8;
  // The box is 1 high and centred at -0.5, so its top, where the probe lands, is at y = 0.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  GameObject& critter = world.Make("Critter");
  critter.transform().SetPosition({0, 1, 0});
  GameObject& probe = world.Make("Probe", &critter);
  GameObject& foot = world.Make("Foot");
  auto& stepper = critter.AddComponent<ProceduralAnimation>();
  TargetData data;
  data.target = &foot.transform();
  data.raycastPoint = &probe.transform();
  data.stepDistance = 0.5f;
  data.lerp = 1;
  stepper.targetDatas = {data};
  stepper.layers = LayerMask::Of(8);
  stepper.stepHeight = 0.4f;
  stepper.speed = 2;
  world.Step();  // the ground below lies 0 from newPosition: no step
  EXPECT_TRUE(foot.transform().position() == Vector3::Zero());

  // The ground point moves 1 unit, more than the stepDistance of 0.5, which sets off a step.
  critter.transform().SetPosition({1, 1, 0});
  float highest = 0;
  // At a speed of 2 a step takes about half a second, or 30 frames, so 40 frames cover all of it.
  // The highest point is tracked because the peak comes in mid-step.
  for (int i = 0; i < 40; ++i) {
    world.Step();
    highest = std::max(highest, foot.transform().position().y);
  }
  EXPECT_NEAR(highest, 0.4f, 0.01f);
  // At rest a frame's progress short of the ground point, and hardly above it.
  EXPECT_NEAR(foot.transform().position().x, 1, 0.05f);
  EXPECT_LT(foot.transform().position().y, 0.05f);
  // The landing point becomes the start of the next step.
  EXPECT_TRUE(stepper.targetDatas[0].oldPosition == Vector3(1, 0, 0));

  // Over a hole the probe finds nothing and the foot stays.
  critter.transform().SetPosition({30, 1, 0});
  // The floor reaches only to x = 20, so at x = 30 there is no ground below.
  const Vector3 stood = foot.transform().position();
  world.Step(10);
  EXPECT_TRUE(foot.transform().position() == stood);
}

TEST(WalkerDriverTest, KeysSteerTheWalkerAndLettingGoStopsItsStride) {
  GameWorld world;
  GameObject& body = world.Make("Body");
  auto& walker = body.AddComponent<MultiLegWalkerCode>();
  body.AddComponent<ControllerScript>();
  world.pointer->Queue(ScriptedInput::KeyDown(KeyCode::W));
  world.pointer->Queue(ScriptedInput::KeyDown(KeyCode::Left));
  world.Step();
  // W adds +Z and Left adds -X. The sum is not normalised, so a diagonal is longer than a single
  // key's direction.
  EXPECT_TRUE(walker.MoveDirection == Vector3(-1, 0, 1));
  EXPECT_TRUE(walker.FaceDirection == Vector3(-1, 0, 1));
  world.pointer->Queue(ScriptedInput::KeyUp(KeyCode::W));
  world.pointer->Queue(ScriptedInput::KeyUp(KeyCode::Left));
  world.Step();
  EXPECT_TRUE(walker.MoveDirection == Vector3::Zero());
  // The facing outlasts the keys, so the body does not swing round when they are let go.
  EXPECT_TRUE(walker.FaceDirection == Vector3(-1, 0, 1));
}

TEST(WalkerDriverTest, WanderersHeadForGoalsAroundFiveHundredFiveHundred) {
  GameWorld world;
  GameObject& body = world.Make("Body");
  body.transform().SetPosition({480, 2, 510});
  auto& walker = body.AddComponent<MultiLegWalkerCode>();
  auto& wanderer = body.AddComponent<WandererScript>();
  world.Step();
  // Destinations vary from one pick to the next, so many are drawn to test the bound of 30 units
  // around the centre. The height is the body's own, which keeps the goal level with it.
  for (int i = 0; i < 50; ++i) {
    wanderer.UpdateDestination();
    const Vector3 goal = wanderer.destination;
    EXPECT_LE(Vector2::Distance({goal.x, goal.z}, {500, 500}), 30.0f);
    EXPECT_FLOAT_EQ(goal.y, 2);
  }
  world.Step();
  // The direction is the whole offset to the goal, not a unit vector.
  EXPECT_TRUE(walker.MoveDirection == wanderer.destination - body.transform().position());
  // Within 5 units of the goal, the next frame picks another.
  const Vector3 reached = wanderer.destination + Vector3(3, 0, 0);
  // Placed 3 units from the goal, inside the limit of 5.
  body.transform().SetPosition(reached);
  const Vector3 old = wanderer.destination;
  world.Step();
  EXPECT_FALSE(wanderer.destination == old);
}

}  // namespace
}  // namespace chimera::testing
