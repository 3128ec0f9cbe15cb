#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "flow/LevelManager.h"
#include "game/GameWorld.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "track/StopRegion.h"

namespace chimera::testing {
namespace {

/// A region across the track at x = -10 with its stop point at x = -12, and a level manager
/// whose fight start is counted.
struct RegionScene {
  GameWorld world;
  StopRegion* region = nullptr;
  LevelManager* levels = nullptr;
  int fights = 0;

  explicit RegionScene(bool withLevelManager = true) {
    GameObject& trigger = world.Make("StopRegion");
    trigger.transform().SetPosition({-10, 1, 0});
    BoxCollider& box = trigger.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({1, 2, 6});
    Rigidbody& body = trigger.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    GameObject& point = world.Make("StopPoint");
    point.transform().SetPosition({-12, 0, 0.5f});
    region = &trigger.AddComponent<StopRegion>();
    region->stopPoint = &point.transform();
    region->box = &box;
    region->movementTime = 0.5f;
    if (withLevelManager) {
      levels = &world.Make("LevelManager").AddComponent<LevelManager>();
      levels->EnemyFightState1.AddListener([this](Object*) { ++fights; });
    }
    world.Step();
  }

  /// A runner whose tagged collider sits on a child, as the creature's torso does; with the
  /// run components on its root when asked.
  GameObject& Runner(const std::string& tag, bool withRunComponents, float z = 1.5f) {
    GameObject& root = world.Make("Runner");
    root.transform().SetPosition({-6, 0, z});
    if (withRunComponents) {
      root.AddComponent<ReferenceBody>();
      MovementController& movement = root.AddComponent<MovementController>();
      movement.walkSpeed = 12;
      movement.m_AccelerationSpeed = 100;
      root.AddComponent<InputManager>();
    }
    GameObject& torso = world.Make("Torso", &root);
    torso.tag = tag;
    torso.transform().SetLocalPosition({0, 0.9f, 0});
    torso.AddComponent<SphereCollider>().SetRadius(0.4f);
    return root;
  }

  /// Lets the runner run toward -X until the region has it, or for frames at most; one without
  /// a movement of its own is carried along.
  void RunInto(GameObject& runner, int frames = 60) {
    MovementController* movement = runner.GetComponent<MovementController>();
    for (int i = 0; i < frames && region->enabled(); ++i) {
      if (movement && !movement->enabled()) break;
      if (!movement) runner.transform().SetPosition(runner.transform().position() + Vector3{-0.2f, 0, 0});
      world.Step();
    }
  }
};

TEST(StopRegionTest, TheCreatureIsGlidedToTheStopPointTurnedAlongTheTrackAndTheFightStarts) {
  RegionScene scene;
  GameObject& runner = scene.Runner("Player", true);
  scene.RunInto(runner);
  EXPECT_FALSE(runner.GetComponent<MovementController>()->enabled());
  EXPECT_FALSE(runner.GetComponent<InputManager>()->enabled());
  scene.world.Step(2);
  EXPECT_FALSE(scene.region->enabled());  // the latch closes with the glide's first update
  scene.world.Step(30);
  EXPECT_LT(Vector3::Distance(runner.transform().position(), scene.region->stopPoint->position()), 1e-3f);
  EXPECT_EQ(scene.fights, 0);
  scene.world.Step(40);
  EXPECT_NEAR(runner.transform().eulerAngles().y, 270, 0.01f);
  EXPECT_EQ(scene.fights, 1);
  // A later entry starts nothing again.
  GameObject& second = scene.Runner("Player", false);
  for (int i = 0; i < 40; ++i) {
    second.transform().SetPosition(second.transform().position() + Vector3{-0.2f, 0, 0});
    scene.world.Step();
  }
  scene.world.Step(60);
  EXPECT_LT(second.transform().position().x, -13);  // it ran on past the stop point
  EXPECT_EQ(scene.fights, 1);
}

TEST(StopRegionTest, WhatIsNotThePlayerIsIgnoredAndLeavesTheRegionArmed) {
  RegionScene scene;
  GameObject& stranger = scene.Runner("Villan", true);
  scene.RunInto(stranger);
  scene.world.Step(60);
  EXPECT_TRUE(scene.region->enabled());
  EXPECT_EQ(scene.fights, 0);
  EXPECT_LT(stranger.transform().position().x, -11);  // it ran straight through
}

TEST(StopRegionTest, APlayerWithoutRunComponentsIsStillStoppedAndWithoutALevelManagerNoFightStarts) {
  for (bool withLevelManager : {true, false}) {
    SCOPED_TRACE(withLevelManager ? "with a level manager" : "without one");
    RegionScene scene(withLevelManager);
    GameObject& runner = scene.Runner("Player", false);
    scene.RunInto(runner);
    scene.world.Step(80);
    // Without a creature root, the tagged object itself is the one glided.
    GameObject& torso = runner.transform().GetChild(0)->gameObject();
    EXPECT_LT(Vector3::Distance(torso.transform().position(), scene.region->stopPoint->position()), 1e-3f);
    EXPECT_NEAR(torso.transform().eulerAngles().y, 270, 0.01f);
    EXPECT_EQ(scene.fights, withLevelManager ? 1 : 0);
  }
}

}  // namespace
}  // namespace chimera::testing
