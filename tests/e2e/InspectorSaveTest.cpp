#include <gtest/gtest.h>

#include "Chimera.h"
#include "game/GameWorld.h"
#include "platform/inspector/SceneEditor.h"
#include "platform/io/BakeContent.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"

namespace chimera::testing {
namespace {

// The game scene as it ships, played for a while in a copy of the content, then saved from the
// inspector: only the edits reach the file, in the form baking leaves it.
TEST(InspectorSaveTest, SavingThePlayedGameSceneWritesOnlyTheEdits) {
  TempDirectory copy;
  const std::filesystem::path assets = copy.path() / "assets";
  std::filesystem::copy(SourceAssets(), assets, std::filesystem::copy_options::recursive);
  GameWorld world;
  Tweens::Of(world.engine);
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadSceneList(assets.string(), world.engine.sceneList, problems));
  world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets.string()));
  ASSERT_TRUE(world.engine.LoadSceneNow(1));
  world.Step(120);  // the level is set up: parts are copied onto the shelf, the creature waits

  const std::filesystem::path file = assets / "scenes/Game.json";
  const std::string shipped = ReadBytes(file);
  SceneEditor editor(world.engine);
  std::string saved;
  ASSERT_TRUE(editor.SaveScene(problems, saved)) << ::testing::PrintToString(problems);
  EXPECT_EQ(ReadBytes(file), shipped);

  // Each level has its own sun; the first level's is edited.
  Light* sun = nullptr;
  for (GameObject* root : world.engine.Roots()) {
    if (Transform* found = root->name == "Level1" ? root->transform().Find("Sun") : nullptr)
      sun = found->gameObject().GetComponent<Light>();
  }
  ASSERT_NE(sun, nullptr);
  std::string error;
  ASSERT_TRUE(editor.SetField(*sun, "intensity", 0.5f, error)) << error;
  ASSERT_TRUE(editor.SaveScene(problems, saved)) << ::testing::PrintToString(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  const std::string edited = ReadBytes(file);
  EXPECT_NE(edited.find("\"intensity\": 0.5,"), std::string::npos);
  EXPECT_EQ(edited.size(), shipped.size() - 1);  // "0.55" became "0.5", and nothing else changed

  std::vector<std::string> changed;
  ASSERT_TRUE(BakeContent(assets.string(), true, changed, problems)) << ::testing::PrintToString(problems);
  EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
}

// A gate of the shipped track edited in the inspector: its labels follow its counts at once.
TEST(InspectorSaveTest, AGateEditedInTheInspectorShowsItsNewCountsAtOnce) {
  GameWorld world;
  Tweens::Of(world.engine);
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadSceneList(SourceAssets(), world.engine.sceneList, problems));
  world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(SourceAssets()));
  ASSERT_TRUE(world.engine.LoadSceneNow(1));
  Gate* gate = nullptr;
  for (GameObject* root : world.engine.Roots()) {
    for (Gate* candidate : root->GetComponentsInChildren<Gate>(true)) {
      if (!gate && candidate->label && candidate->headLabel) gate = candidate;
    }
  }
  ASSERT_NE(gate, nullptr);
  SceneEditor editor(world.engine);
  std::string error;
  for (const char* count : {"legIncreaseCount", "handIncreaseCount", "evolveCount"})
    ASSERT_TRUE(editor.SetField(*gate, count, 0, error)) << error;
  ASSERT_TRUE(editor.SetField(*gate, "handIncreaseCount", -2, error)) << error;
  EXPECT_EQ(gate->label->text(), "HAND");
  EXPECT_EQ(gate->headLabel->text(), "<sprite=0>4");
  EXPECT_EQ(gate->gateType, GateType::SUB);
  ASSERT_TRUE(editor.SetField(*gate, "handIncreaseCount", 0, error)) << error;
  ASSERT_TRUE(editor.SetField(*gate, "evolveCount", 3, error)) << error;
  EXPECT_EQ(gate->label->text(), "SIZE");
  EXPECT_EQ(gate->headLabel->text(), "<sprite=1>3");
  EXPECT_EQ(gate->gateType, GateType::ADD);
}

}  // namespace
}  // namespace chimera::testing
