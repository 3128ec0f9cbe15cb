/*
 * Tests how a point total becomes a stage, a level and a body scale, and how stage effects follow
 * the level. Build makes a creature with the logic on a child node, and EVOLVE_COUNT hands that
 * logic a total: it works out the percentage of the last threshold, rescales its node and, when
 * the stage changes, has the EvolveData below it evolve. Other tests call Evolve directly, with
 * levels inside and outside the effect's tables. The last test gains its points by moving the body
 * into a trigger.
 */
#include <limits>

#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "evolution/EvolutionLogic.h"
#include "evolution/EvolutionObjects.h"
#include "evolution/EvolveData.h"
#include "flow/UIManager.h"
#include "game/GameWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera::testing {
namespace {

class EvolutionTest : public ::testing::Test {
 protected:
  GameWorld world;
  EvolutionLogic* logic = nullptr;
  ReferenceBody* body = nullptr;

  void Build(std::vector<int> stages, std::vector<float> scales) {
    GameObject& root = world.Make("Creature");
    // The tree is filled while inactive and switched on last, so whatever activation and the first
    // step start already finds the tables and the body's link to the logic.
    root.SetActive(false);
    body = &root.AddComponent<ReferenceBody>();
    GameObject& node = world.Make("Body", &root);
    node.tag = "Player";
    logic = &node.AddComponent<EvolutionLogic>();
    logic->evolveStages = std::move(stages);
    logic->scaleData = std::move(scales);
    body->evolutionLogic = logic;
    root.SetActive(true);
    world.Step();
  }
};

TEST_F(EvolutionTest, PointChangesTakeOneStepPerStageChangeAndRescaleTheBody) {
  Build({5, 10, 20}, {1, 1.5f, 2});
  // The stage is the index of the highest threshold reached, or -1 below the first. The level
  // moves by one for each change of stage, however far the stage jumps.
  struct Case {
    int points, stage, level;
    float scale;
  };
  // With a maximum of 20 and a maximum scale of 2: the scale is 1 + percent / 100.
  const Case cases[] = {{0, -1, 0, 1},     {4, -1, 0, 1.2f},  {5, 0, 1, 1.25f}, {10, 1, 2, 1.5f},
                        {25, 2, 3, 2.25f}, {3, -1, 2, 1.15f}, {-4, -1, 2, 0.8f}};
  // The order of the rows matters, since each starts from the level the one before it left. From
  // 25 to 3 points the stage falls from 2 to -1 but the level only from 3 to 2; at -4 the stage is
  // still -1, so the level stays. 3 points are 15 percent of 20, hence 1.15.
  for (const Case& c : cases) {
    logic->EVOLVE_COUNT(c.points);
    EXPECT_EQ(logic->prevLevel, c.stage) << c.points;
    EXPECT_EQ(logic->level, c.level) << c.points;
    EXPECT_FLOAT_EQ(logic->transform().localScale().x, c.scale) << c.points;
  }
}

TEST_F(EvolutionTest, APercentageIsTruncatedAndASingleThresholdKeepsTheScale) {
  Build({0, 30}, {1, 2});
  // 10 * 100 / 30 is 33.3, cut to 33, and the scale is taken from the cut value: 1.33.
  logic->EVOLVE_COUNT(10);
  EXPECT_EQ(logic->GetPercentageOfPointCollected(), 33);
  EXPECT_FLOAT_EQ(logic->transform().localScale().x, 1.33f);
  // A threshold counts as reached when the total equals it.
  EXPECT_EQ(logic->CheckEvolveStage(0), 0);
  EvolutionLogic& single = world.Make("Single").AddComponent<EvolutionLogic>();
  // The only threshold is 0, which leaves no maximum to divide by: the percentage is then 0 and
  // the scale entry of 3 is not applied.
  single.evolveStages = {0};
  single.scaleData = {3};
  world.Step();
  single.EVOLVE_COUNT(7);
  EXPECT_EQ(single.GetPercentageOfPointCollected(), 0);
  EXPECT_FLOAT_EQ(single.transform().localScale().x, 1.0f);
}

TEST_F(EvolutionTest, StageEffectsApplyTheirLevelsRowOrNothing) {
  Build({0, 10, 20}, {1, 2});
  GameObject& piece = world.Make("Piece", &logic->gameObject());
  EvolveData& effect = piece.AddComponent<EvolveData>();
  GameObject& small = world.Make("Small", &piece);
  GameObject& big = world.Make("Big", &piece);
  effect.updatePrefab = true;
  // Each row pairs the object to show with a scale. Level 1 picks the second row, so Big is shown
  // and Small hidden.
  effect.prefabDatas = {{&small, 1.0f}, {&big, 1.5f}};
  effect.updateSize = true;
  effect.sizeChart = {0.5f, 0.8f};
  effect.Evolve(1);
  EXPECT_FALSE(small.activeSelf());
  EXPECT_TRUE(big.activeSelf());
  EXPECT_FLOAT_EQ(piece.transform().localScale().x, 0.8f);  // the size is set last and wins
  // Both tables have rows 0 and 1, so -1 and 2 lie just outside them and must leave everything as
  // it is.
  effect.Evolve(-1);
  effect.Evolve(2);
  EXPECT_TRUE(big.activeSelf());
  EXPECT_FLOAT_EQ(piece.transform().localScale().x, 0.8f);
  // The body's steps reach every stage effect below it: the first threshold takes it to level 1.
  small.SetActive(true);
  big.SetActive(false);
  // 0.3 is in neither table, so the 0.8 expected below can only come from a new Evolve.
  piece.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  logic->EVOLVE_COUNT(0);
  EXPECT_EQ(logic->level, 1);
  EXPECT_TRUE(big.activeSelf());
  EXPECT_FALSE(small.activeSelf());
  EXPECT_FLOAT_EQ(piece.transform().localScale().x, 0.8f);
}

TEST_F(EvolutionTest, LargeTotalsDoNotOverflowAndTheBodyNeverShrinksToNothing) {
  Build({0, 40}, {1, 3});
  struct Case {
    int points, percentage;
    float scale;
  };
  // With a last threshold of 40 and a last scale of 3, the scale is 1 + 2 * percent / 100. At -20
  // points that is -50 percent and exactly 0, so the minimum already takes over there.
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  // Far below the range the line of the scale passes zero: the body stops at its smallest size.
  const Case cases[] = {{20, 50, 2.0f},
                        {-20, -50, EvolutionLogic::kMinimumBodyScale},
                        {-400, -1000, EvolutionLogic::kMinimumBodyScale},
                        {40000000, 100000000, 2000001.0f},
                        {most, most, 0},  // past the int range of percent: held at the limit
                        {least, least, EvolutionLogic::kMinimumBodyScale}};
  // 40000000 * 100 is past the int range before it is divided by 40, so a plain int product would
  // not give the 100000000 expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    logic->EVOLVE_COUNT(c.points);
    EXPECT_EQ(logic->GetPercentageOfPointCollected(), c.percentage);
    float scale = logic->transform().localScale().x;
    EXPECT_GT(scale, 0.0f);
    // A scale of 0 in the table means that no exact value is expected; the check for a positive
    // scale still applies.
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(scale, c.scale);
    }
  }
  // Adding points to a total at the limit stays there instead of wrapping to the other end.
  EXPECT_EQ(EvolutionLogic::AddPoints(most, 5), most);
  EXPECT_EQ(EvolutionLogic::AddPoints(least, -5), least);
  EXPECT_EQ(EvolutionLogic::AddPoints(7, -5), 2);
}

TEST_F(EvolutionTest, StageEffectsReshapeTheMeshAndMoveTheirNode) {
  Build({0, 10}, {1, 2});
  GameObject& piece = world.Make("Piece", &logic->gameObject());
  EvolveData& effect = piece.AddComponent<EvolveData>();
  GameObject& inner = world.Make("Inner", &piece);
  SkinnedMeshRenderer& hidden = world.Make("HiddenMesh", &inner).AddComponent<SkinnedMeshRenderer>();
  SkinnedMeshRenderer& shown = inner.AddComponent<SkinnedMeshRenderer>();
  // Both meshes get the same shapes, so either could take the weights and only the checks below
  // tell which one was picked.
  for (SkinnedMeshRenderer* mesh : {&hidden, &shown}) mesh->blendShapes = {{"Chubby"}, {"Tall"}};
  hidden.gameObject().SetActive(false);
  GameObject& spotA = world.Make("SpotA");
  spotA.transform().SetPosition({1, 2, 3});
  GameObject& spotB = world.Make("SpotB");
  spotB.transform().SetPosition({-1, 0, 4});
  effect.updateBlendShape = true;
  // Index 1 is Tall. The table holds its weight for each level, so level 1 sets it to 50 and
  // leaves Chubby at 0.
  effect.blendIndex = 1;
  effect.blendShapeData = {0, 50, 100};
  effect.updatePosition = true;
  // There are two positions against three weights, so level 2 has a weight but no place to move
  // to.
  effect.targetPosition = {&spotA.transform(), &spotB.transform()};
  effect.Evolve(1);
  EXPECT_EQ(effect.skinnedMesh.Get(), &shown);  // the mesh whose object is on
  EXPECT_FLOAT_EQ(shown.GetBlendShapeWeight(1), 50.0f);
  EXPECT_FLOAT_EQ(shown.GetBlendShapeWeight(0), 0.0f);
  EXPECT_TRUE(piece.transform().position() == Vector3(-1, 0, 4));
  effect.Evolve(2);  // past the positions: only the blend shape changes
  EXPECT_FLOAT_EQ(shown.GetBlendShapeWeight(1), 100.0f);
  EXPECT_TRUE(piece.transform().position() == Vector3(-1, 0, 4));
  effect.Evolve(3);  // past both tables: nothing
  EXPECT_FLOAT_EQ(shown.GetBlendShapeWeight(1), 100.0f);
  effect.Evolve(0);
  EXPECT_FLOAT_EQ(shown.GetBlendShapeWeight(1), 0.0f);
  EXPECT_TRUE(piece.transform().position() == Vector3(1, 2, 3));
}

TEST_F(EvolutionTest, APickUpGivesItsPointsToThePlayerAndGoes) {
  Build({0, 10}, {1, 2});
  // The collider goes on the node that Build tagged as Player, which also holds the logic.
  logic->gameObject().AddComponent<SphereCollider>();
  int completed = 0;
  logic->OnEvolutionComplete.AddListener([&](Object*) { ++completed; });
  GameObject& gem = world.Make("Gem");
  gem.transform().SetPosition({3, 0, 0});
  gem.AddComponent<SphereCollider>().SetIsTrigger(true);
  // Kinematic, so the gem stays where it was put instead of falling.
  gem.AddComponent<Rigidbody>().SetIsKinematic(true);
  gem.AddComponent<EvolutionObjects>().numberAdded = 4;
  // The Ref turns false once the gem is gone, which ends the loop early. Without that, x would
  // stop at 3.9, beyond the gem at 3.
  Ref<GameObject> alive = &gem;
  for (int i = 0; i < 40 && alive; ++i) {
    logic->transform().SetPosition({static_cast<float>(i) * 0.1f, 0, 0});
    world.Step();
  }
  EXPECT_FALSE(alive);
  EXPECT_EQ(logic->pointCollected, 4);
  // 4 points reach the threshold of 0 but not that of 10, and completion is announced once.
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace chimera::testing
