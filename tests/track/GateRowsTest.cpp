#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "common/Level.h"
#include "flow/LevelManager.h"
#include "game/GameWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/GateRows.h"
#include "track/MultiplayerGate.h"

namespace chimera::testing {
namespace {

/// A level with three pairs of gates and an arch along -X, the creature at the start and the
/// camera behind it, as on the run.
class GateRowsTest : public ::testing::Test {
 protected:
  GameWorld world;
  GameObject& levelRoot = world.Make("Level1");
  GameObject& creature = world.Make("Creature");
  GateRows* rows = nullptr;

  /// A gate (or an arch) with a world-space sign whose text can grow.
  GameObject& MakeSign(const std::string& name, Vector3 at, bool display = false) {
    GameObject& gate = world.Make(name, &levelRoot);
    gate.transform().SetPosition(at);
    if (display)
      gate.AddComponent<MultiplayerGate>();
    else
      gate.AddComponent<Gate>();
    GameObject& head = world.Make("Head", &gate);
    head.transform().SetLocalPosition({0, 2.45f, 0});
    head.AddComponent<RectTransform>().sizeDelta = {190, 60};
    head.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    GameObject& text = world.Make("Text", &head);
    text.AddComponent<RectTransform>();
    text.AddComponent<TextLabel>().fontSize = 50;
    return gate;
  }
  static Canvas& SignOf(GameObject& gate) { return *gate.GetComponentInChildren<Canvas>(true); }
  static float Growth(GameObject& gate) { return SignOf(gate).transform().children()[0]->localScale().x; }

  GameObject& first = MakeSign("Gate1L", {-14, 0, -1});
  GameObject& firstPartner = MakeSign("Gate1R", {-14, 0, 1});
  GameObject& second = MakeSign("Gate2L", {-28, 0, -1});
  GameObject& third = MakeSign("Gate3L", {-42, 0, -1});
  GameObject& arch = MakeSign("Arch", {-50, 0, 0}, true);

  void SetUp() override {
    Level& level = levelRoot.AddComponent<Level>();
    world.Make("LevelManager").AddComponent<LevelManager>().currentLevel = &level;
    creature.AddComponent<ReferenceBody>();
    Camera& camera = world.MakeMainCamera();
    camera.transform().SetPosition({6.5f, 3, 0});
    camera.transform().SetRotation(Quaternion::LookRotation({-6.5f, -2, 0}));
    rows = &world.Make("GateRows").AddComponent<GateRows>();
  }
};

TEST_F(GateRowsTest, TheNextRowStandsOutTheOneAfterIsFadedAndTheRestWait) {
  world.Step(30);  // longer than the fade
  for (GameObject* gate : {&first, &firstPartner}) {
    EXPECT_FLOAT_EQ(SignOf(*gate).alpha, 1) << gate->name;
    // 20 m away its text is small: it grows, as far as it may.
    EXPECT_GT(Growth(*gate), 1) << gate->name;
    EXPECT_LE(Growth(*gate), rows->maxGrowth) << gate->name;
  }
  EXPECT_FLOAT_EQ(SignOf(second).alpha, rows->laterAlpha);
  EXPECT_FLOAT_EQ(Growth(second), 1);
  EXPECT_FLOAT_EQ(SignOf(third).alpha, 0);
  EXPECT_FLOAT_EQ(SignOf(arch).alpha, 0);
}

TEST_F(GateRowsTest, APassedRowSinksUnderTheRoadAndTheNextOneStepsUp) {
  world.Step(30);
  creature.transform().SetPosition({-14.5f, 0, 0});
  world.Step();
  // Just through it: it stands while the creature is inside, and its next row comes up.
  EXPECT_FLOAT_EQ(first.transform().position().y, 0);
  creature.transform().SetPosition({-15.5f, 0, 0});
  world.Step(40);
  for (GameObject* gate : {&first, &firstPartner}) {
    EXPECT_FALSE(gate->activeSelf()) << gate->name;
    EXPECT_FLOAT_EQ(gate->transform().position().y, -rows->sinkDepth) << gate->name;
    EXPECT_FLOAT_EQ(gate->transform().position().x, -14) << gate->name;
  }
  EXPECT_FLOAT_EQ(SignOf(second).alpha, 1);
  EXPECT_GT(Growth(second), 1);
  EXPECT_FLOAT_EQ(SignOf(third).alpha, rows->laterAlpha);
  EXPECT_TRUE(second.activeSelf());
}

}  // namespace
}  // namespace chimera::testing
