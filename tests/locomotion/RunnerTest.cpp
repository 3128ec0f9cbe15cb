#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "game/GameWorld.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/anim/Animator.h"

namespace chimera::testing {
namespace {

class RunnerTest : public ::testing::Test {
 protected:
  GameWorld world;
  GameObject* body = nullptr;
  MovementController* movement = nullptr;
  InputManager* steering = nullptr;

  void SetUp() override {
    body = &world.Make("Creature");
    body->transform().SetPosition({0, 0.5f, 1});
    body->transform().SetEulerAngles({0, -90, 0});
    movement = &body->AddComponent<MovementController>();
    movement->levelWidth = 4;
    movement->walkSpeed = 4;
    movement->m_AccelerationSpeed = 100;
    movement->m_DecelerationSpeed = 8;
    steering = &body->AddComponent<InputManager>();
    world.Step();
  }
  void Drag(float fromX, float toX, int frames) {
    world.pointer->Queue(ScriptedInput::Press({fromX, 100}));
    world.Step();
    for (int i = 1; i <= frames; ++i) {
      world.pointer->Queue(
          ScriptedInput::Move({fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(frames), 100}));
      world.Step();
    }
  }
};

TEST_F(RunnerTest, TheBodyRunsTowardMinusXAndSteersWithinTheTrack) {
  world.Step(30);
  Vector3 ran = body->transform().position();
  EXPECT_LT(ran.x, -1.5f);
  EXPECT_FLOAT_EQ(ran.y, 0.5f);
  EXPECT_FLOAT_EQ(ran.z, 1.0f);  // no steering yet: the lateral position holds
  // The first frame leans toward the world origin's side; the facing then turns to the travel.
  EXPECT_LT(body->transform().forward().x, -0.9f);
  // A drag across the whole screen moves the target by one and a half track widths: clamped.
  Drag(0, 540, 20);
  EXPECT_FLOAT_EQ(movement->m_TargetPosition, 2.0f);
  world.Step(120);
  EXPECT_NEAR(body->transform().position().z, 2.0f, 1e-3f);
  // Letting go freezes the lateral position while the run goes on.
  world.pointer->Queue(ScriptedInput::Move({0, 100}));
  world.pointer->Queue(ScriptedInput::Release());
  world.Step();
  Vector3 let = body->transform().position();
  world.Step(30);
  EXPECT_FALSE(movement->m_HasInput());
  EXPECT_FLOAT_EQ(body->transform().position().z, let.z);
  EXPECT_LT(body->transform().position().x, let.x - 1.5f);
}

TEST_F(RunnerTest, InPressToRunModeTheBodyRunsOnlyWhileThePointerIsHeld) {
  movement->m_AutoMoveForward = false;
  movement->m_Speed = 0;
  body->AddComponent<ReferenceBody>();
  world.Step(10);
  EXPECT_FLOAT_EQ(movement->m_Speed, 0.0f);
  world.pointer->Queue(ScriptedInput::Press({270, 100}));
  world.Step(10);
  EXPECT_FLOAT_EQ(movement->m_Speed, 4.0f);
  EXPECT_TRUE(movement->flag);
  world.pointer->Queue(ScriptedInput::Release());
  world.Step(60);
  EXPECT_FLOAT_EQ(movement->m_Speed, 0.0f);
  EXPECT_FALSE(movement->flag);
  Vector3 stopped = body->transform().position();
  world.Step(10);
  EXPECT_TRUE(body->transform().position() == stopped);
}

}  // namespace
}  // namespace chimera::testing
