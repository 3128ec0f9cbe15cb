#include <set>

#include <gtest/gtest.h>

#include "Chimera.h"
#include "fight/FinalWall.h"
#include "fight/Villan.h"
#include "flow/Body.h"
#include "flow/LevelManager.h"
#include "flow/ShowUnlockedPart.h"
#include "game/GameWorld.h"
#include "platform/anim/Animator.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "ragdoll/RagdollSystem.h"
#include "track/Gate.h"
#include "track/StopRegion.h"
#include "track/Wall.h"

namespace chimera::testing {
namespace {

/// The game scene as it ships.
class LevelContentTest : public ::testing::Test {
 protected:
  // The scene list is read before LoadSceneNow, since the 1 is an index into it. The last check
  // matters because both tests reach the levels through LevelManager::instance.
  void SetUp() override {
    Tweens::Of(world.engine);
    std::vector<std::string> problems;
    ASSERT_TRUE(ReadSceneList(SourceAssets(), world.engine.sceneList, problems));
    world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(SourceAssets()));
    ASSERT_TRUE(world.engine.LoadSceneNow(1));
    ASSERT_TRUE(LevelManager::instance);
  }
  GameWorld world;
};

/// The parts the laid-out copies of a level show, by the copies' active variants.
std::set<const BodyPart*> OnTheTables(const Level& level) {
  std::set<const Transform*> shelves;
  for (const auto* holders : {&level.bodyHolders, &level.legHolders, &level.handHolders, &level.headHolders}) {
    for (const Ref<Transform>& holder : *holders) shelves.insert(holder->parent());
  }
  std::set<const BodyPart*> shown;
  for (const Transform* shelf : shelves) {
    for (const Transform* copy : shelf->children()) {
      const Body* body = copy->gameObject().GetComponent<Body>();
      for (const SimpleBodyData& variant : body ? body->simpleBodyDatas : std::vector<SimpleBodyData>{}) {
        if (variant.part && variant.part->activeSelf()) shown.insert(variant.body.Get());
      }
    }
  }
  return shown;
}

// Every level ends in one fight that can be won and lost.
TEST_F(LevelContentTest, EveryLevelEndsInOneStopRegionOneVillainAndOneRowOfFiveWalls) {
  const std::vector<LevelData>& levels = LevelManager::instance->levels;
  ASSERT_GE(levels.size(), 2u);
  for (const LevelData& entry : levels) {
    ASSERT_TRUE(entry.level);
    GameObject& root = entry.level->gameObject();
    SCOPED_TRACE(root.name);
    // Inactive until chosen, so that only the played level's villain and wall row take the slots.
    EXPECT_FALSE(root.activeSelf());
    // The true lets the search enter inactive objects; the level roots are inactive here, so it is
    // needed to find anything.
    EXPECT_EQ(root.GetComponentsInChildren<StopRegion>(true).size(), 1u);
    std::vector<Villan*> villains = root.GetComponentsInChildren<Villan>(true);
    ASSERT_EQ(villains.size(), 1u);
    Villan& villain = *villains.front();
    EXPECT_GT(villain.damagePerHit, 0);
    ASSERT_TRUE(villain.mainBone && villain.ragdoll && villain.animController);
    EXPECT_TRUE(villain.mainBone->gameObject().GetComponent<Rigidbody>());
    EXPECT_GT(villain.gameObject().GetComponentsInChildren<CharacterJoint>(true).size(), 3u);
    const AnimatorController& controller = *villain.animController->controller;
    // A negative index means that the controller has no such parameter.
    for (const char* parameter : {"attack", "drunk"}) EXPECT_GE(controller.FindParameter(parameter), 0) << parameter;
    // Becomes true if an event in a clip of some state calls PunchPlayer. A state without a clip
    // counts as having no events.
    bool punches = false;
    for (const AnimatorState& state : controller.states) {
      for (const AnimationEvent& event : state.clip ? state.clip->events : std::vector<AnimationEvent>{})
        punches = punches || event.operation == "PunchPlayer";
    }
    EXPECT_TRUE(punches) << "no punch moment calls PunchPlayer";
    std::vector<FinalWall*> rows = root.GetComponentsInChildren<FinalWall>(true);
    ASSERT_EQ(rows.size(), 1u);
    const FinalWall& row = *rows.front();
    // More than five walls are allowed; fewer are not.
    EXPECT_GE(row.walls.size(), 5u);
    EXPECT_TRUE(row.mainObjectHolder && row.finalPunchCamera);
    for (const WallData& data : row.walls) {
      ASSERT_TRUE(data.wall);
      const std::vector<Wall*> walls = data.wall->GetComponentsInChildren<Wall>(true);
      ASSERT_EQ(walls.size(), 1u);
      EXPECT_TRUE(walls.front()->brokenWall);
      // The broken wall must have two or more children.
      EXPECT_GT(walls.front()->brokenWall->transform().childCount(), 1);
      EXPECT_GT(data.mul, 0);
    }
  }
}

// A new player who plays the five levels in order and claims every reveal, then two more
// attempts on levels chosen at random: no reveal shows a part that a table has offered before,
// and every claimed part is on every later table of its kind (the claim included, from the level
// that reveals it on).
TEST_F(LevelContentTest, RevealsOnlyPartsNoTableOfferedAndKeepsClaimedPartsOnTheTables) {
  std::set<const BodyPart*> offered;
  std::set<const BodyPart*> claimed;
  int reveals = 0;
  for (int won = 0; won < 7; ++won) {
    world.settings->SetInt("level", won);
    ASSERT_TRUE(world.engine.LoadSceneNow(1));
    world.Step();
    LevelManager& manager = *LevelManager::instance;
    SCOPED_TRACE("after " + std::to_string(won) + " wins, level " + std::to_string(manager.level + 1));
    ASSERT_TRUE(manager.currentLevel && manager.showUnlocked);
    ShowUnlockedPart& reveal = *manager.showUnlocked;
    while (const BodyPart* shown = reveal.currentItem.Get()) {
      if (IsClaimed(*world.settings, *shown)) break;
      EXPECT_FALSE(offered.count(shown)) << shown->name << " is revealed as new, but a table offered it before";
      claimed.insert(shown);
      ++reveals;
      reveal.ClaimItem();
    }
    const std::set<const BodyPart*> tables = OnTheTables(*manager.currentLevel);
    for (const BodyPart* part : claimed)
      EXPECT_TRUE(tables.count(part)) << part->name << " was claimed but is not offered";
    offered.insert(tables.begin(), tables.end());
  }
  EXPECT_GE(reveals, 5);
}

/// How hard a level is: how far its finish lies, how many of its gates harm, how hard its villain
/// punches.
struct Difficulty {
  // Stays 0 for a level without a child named "Finish".
  float trackLength = 0;
  int harmingGates = 0;
  float punch = 0;
};

// The track runs toward -X, so the sign is turned: a finish at x = -80 gives a length of 80.
Difficulty DifficultyOf(GameObject& root) {
  Difficulty difficulty;
  if (Transform* finish = root.transform().Find("Finish")) difficulty.trackLength = -finish->localPosition().x;
  for (Gate* gate : root.GetComponentsInChildren<Gate>(true)) {
    // A gate counts once however many of its three counts are negative.
    if (gate->legIncreaseCount < 0 || gate->handIncreaseCount < 0 || gate->evolveCount < 0) ++difficulty.harmingGates;
  }
  for (Villan* villain : root.GetComponentsInChildren<Villan>(true)) difficulty.punch = villain->damagePerHit;
  return difficulty;
}

// Five levels, each with its own parts, harder one after the other, and each with parts of its
// own to reveal.
TEST_F(LevelContentTest, FiveLevelsOfTheirOwnGrowHarderInTheOrderTheyArePlayed) {
  const std::vector<LevelData>& levels = LevelManager::instance->levels;
  ASSERT_EQ(levels.size(), 5u);
  // Holds the part lists of the levels seen so far. The lists are compared in order, so the same
  // parts in another order would count as a different set.
  std::set<std::vector<const BodyPart*>> partSets;
  // Gathers the revealed parts of all levels; insert reports false for one that is already there,
  // so a part may be revealed only once in the whole game.
  std::set<const BodyPart*> unlocked;
  Difficulty before;
  for (size_t i = 0; i < levels.size(); ++i) {
    ASSERT_TRUE(levels[i].level && levels[i].partObject);
    SCOPED_TRACE(levels[i].level->gameObject().name);
    const BodyObject& parts = *levels[i].partObject;
    // Joins the body, leg, hand and head parts, in that order, into one list.
    std::vector<const BodyPart*> used;
    for (const auto* list : {&parts.bodyUsed, &parts.legUsed, &parts.handUsed, &parts.headUsed}) {
      for (const Ref<BodyPart>& part : *list) used.push_back(part.Get());
    }
    EXPECT_TRUE(partSets.insert(used).second) << "the same parts as an earlier level";
    EXPECT_FALSE(parts.unlockedParts.empty());
    for (const Ref<BodyPart>& part : parts.unlockedParts)
      EXPECT_TRUE(unlocked.insert(part.Get()).second) << part->name << " is revealed by an earlier level too";
    const Difficulty now = DifficultyOf(levels[i].level->gameObject());
    // The first level has none before it. Later ones may equal their neighbour but not fall below
    // it.
    if (i > 0) {
      EXPECT_GE(now.trackLength, before.trackLength);
      EXPECT_GE(now.harmingGates, before.harmingGates);
      EXPECT_GE(now.punch, before.punch);
    }
    before = now;
  }
  // After the loop, before holds the last level. Harming gates of 1, 1, 2, 2, 3 pass, while 2, 2,
  // 2, 2, 2 pass the loop but fail here, as the last level must be truly harder than the first.
  const Difficulty first = DifficultyOf(levels.front().level->gameObject());
  EXPECT_GT(before.trackLength, first.trackLength);
  EXPECT_GT(before.harmingGates, first.harmingGates);
  EXPECT_GT(before.punch, first.punch);
}

}  // namespace
}  // namespace chimera::testing
