#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "autoplay/AutoplayPlayer.h"
#include "body/ReferenceBody.h"
#include "flow/LevelManager.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera::testing {
namespace {

/// Plays the first level with the autoplay until the fight has begun.
void PlayToTheFight(PlayedGame& game) {
  AutoplayGoal goal;
  goal.until = Milestone::Fight;
  AutoplayPlayer player(game.engine, *game.finger, goal);
  for (int frame = 0; frame < 6000 && !player.goalReached(); ++frame) {
    game.Step();
    player.AfterFrame();
  }
  ASSERT_TRUE(player.goalReached()) << player.failure();
}

// A creature whose life runs out is thrown: its root flies up and away as a ragdoll, rather than
// standing where it lost while its limbs twitch, and once it has landed its limbs lie still.
TEST(FightEndTest, ACreatureThatLosesIsThrownUpAndAwayAndComesToRest) {
  PlayedGame game;
  PlayToTheFight(game);
  ASSERT_TRUE(ReferenceBody::instance && LevelManager::instance);
  // No taps: the villain punches until the creature's life has run out.
  for (int frame = 0; frame < 60 * 60 && !LevelManager::instance->gameover; ++frame) game.Step();
  ASSERT_TRUE(LevelManager::instance->gameover);
  ASSERT_LE(LevelManager::instance->playerLife, 0);
  ReferenceBody& creature = *ReferenceBody::instance;
  ASSERT_TRUE(creature.ragdoll);
  ASSERT_GE(creature.ragdoll->rigidbodies.size(), 4u) << "the creature's limbs hang on its ragdoll";
  Transform& root = creature.transform();
  const Vector3 start = root.position();
  float highest = start.y;
  float farthest = 0;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    game.Step();
    const Vector3 at = root.position();
    highest = std::max(highest, at.y);
    farthest = std::max(farthest, std::hypot(at.x - start.x, at.z - start.z));
  }
  EXPECT_GE(highest - start.y, 1.0f);
  EXPECT_GE(farthest, 3.0f);
  game.Step(2 * 60);
  float restless = 0;
  for (const Ref<Rigidbody>& body : creature.ragdoll->rigidbodies) {
    if (body) restless = std::max(restless, body->velocity().Magnitude());
  }
  EXPECT_LT(restless, 0.5f) << "a limb of the landed creature still moves at " << restless << " m/s";
}

}  // namespace
}  // namespace chimera::testing
