#include <random>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "SampleContent.h"

namespace chimera::testing {
namespace {

// Content damaged at random never crashes the loader; a load that fails says where and leaves
// no object behind.
TEST(MutatedContentTest, DamagedFilesFailCleanly) {
  TempAssets assets;
  assets.Write("prefabs/Arm.json", kArmPrefab);
  assets.Write("data/parts/Claw.json", kClawAsset);
  assets.Write("data/parts/Fang.json", kFangAsset);
  const std::string original = std::string(kTorsoPrefab);
  const std::string scene = kGameScene;
  const std::string alphabet = "{}[]\",:#/.-0123456789aez \n";
  std::mt19937 random(11);
  int failed = 0;
  for (int round = 0; round < 400; ++round) {
    // Damage the torso prefab or the scene by a few edits.
    bool damagePrefab = round % 2 == 0;
    std::string text = damagePrefab ? original : scene;
    for (int edit = 0; edit < 1 + round % 3; ++edit) {
      size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
      char c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
      switch (random() % 3) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, 1, c);
          break;
        default:
          text[at] = c;
          break;
      }
    }
    assets.Write("prefabs/Torso.json", damagePrefab ? text : original);
    assets.Write("scenes/Game.json", damagePrefab ? scene : text);

    Engine engine;
    auto owned = std::make_unique<JsonContentLoader>(assets.root().string());
    JsonContentLoader& loader = *owned;
    engine.SetContentLoader(std::move(owned));
    std::vector<GameObject*> roots;
    std::vector<std::string> problems;
    if (loader.BuildScene(engine, "scenes/Game.json", roots, problems)) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ++failed;
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(engine.ObjectCount(), 0u) << text;
    ASSERT_FALSE(problems.empty());
    for (const std::string& problem : problems) {
      bool placed = problem.rfind("scenes/Game.json: ", 0) == 0 || problem.rfind("prefabs/Torso.json: ", 0) == 0;
      EXPECT_TRUE(placed) << problem;
    }
  }
  EXPECT_GT(failed, 200);  // the damage must mostly be real damage for this test to mean anything
}

}  // namespace
}  // namespace chimera::testing
