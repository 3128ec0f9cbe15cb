#include <gtest/gtest.h>

#include "Chimera.h"
#include "game/GameWorld.h"
#include "platform/inspector/SceneEditor.h"
#include "platform/io/BakeContent.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"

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

  Light* sun = nullptr;
  for (GameObject* root : world.engine.Roots()) {
    if (root->name == "Sun") sun = root->GetComponent<Light>();
  }
  ASSERT_NE(sun, nullptr);
  std::string error;
  ASSERT_TRUE(editor.SetField(*sun, "intensity", 0.5f, error)) << error;
  ASSERT_TRUE(editor.SaveScene(problems, saved)) << ::testing::PrintToString(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  const std::string edited = ReadBytes(file);
  EXPECT_NE(edited.find("\"intensity\": 0.5,"), std::string::npos);
  EXPECT_EQ(edited.size(), shipped.size() - 1);  // "0.85" became "0.5", and nothing else changed

  std::vector<std::string> changed;
  ASSERT_TRUE(BakeContent(assets.string(), true, changed, problems)) << ::testing::PrintToString(problems);
  EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
}

}  // namespace
}  // namespace chimera::testing
