/*
 * Checks how long data assets and prefabs live when scenes that use them are loaded. Two scenes
 * name the same part, so comparing pointers across loads shows whether it is shared or read again.
 * A scene that fails must take the assets it loaded with it, and a later load must start afresh.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "SampleContent.h"

namespace chimera::testing {
namespace {

class AssetTest : public ContentTest {
 protected:
  void SetUp() override {
    assets.Write("prefabs/Arm.json", kArmPrefab);
    assets.Write("data/parts/Claw.json", kClawAsset);
    assets.Write("data/parts/Fang.json", kFangAsset);
    assets.Write(
        "scenes/First.json",
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Widget", "part": "data/parts/Claw.json" } ] } ] })");
    assets.Write(
        "scenes/Second.json",
        R"({ "objects": [ { "name": "B", "components": [ { "type": "Widget", "part": "data/parts/Claw.json" } ] } ] })");
    engine.sceneList = {"scenes/First.json", "scenes/Second.json"};
  }

  PartData* PartOfScene() {
    std::vector<GameObject*> roots = engine.Roots();
    // Anything but exactly one root gives null, so a test stops at its own check instead of
    // reading the wrong object.
    if (roots.size() != 1) return nullptr;
    return roots[0]->GetComponent<Widget>()->part.Get();
  }
};

TEST_F(AssetTest, ADataAssetIsLoadedOnceAndSharedAcrossScenes) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  PartData* claw = PartOfScene();
  ASSERT_NE(claw, nullptr);
  ASSERT_TRUE(engine.LoadSceneNow(1));
  // The same address after the first scene is gone shows that the asset does not belong to the
  // scene that loaded it.
  EXPECT_EQ(PartOfScene(), claw);
  ASSERT_TRUE(engine.LoadSceneNow(0));
  EXPECT_EQ(PartOfScene(), claw);

  // Still one after three scene loads.
  EXPECT_EQ(claw->loadedCalls, 1);
  EXPECT_EQ(claw->name, "Claw");
  EXPECT_EQ(claw->path, "data/parts/Claw.json");
  EXPECT_EQ(claw->size, 3);
  // The middle channel is 128 of 255, about 0.502.
  EXPECT_EQ(claw->color, Color(1, 128 / 255.0f, 0));
  // Assets may name each other; both ends are the one shared object.
  PartData* fang = claw->next.Get();
  ASSERT_NE(fang, nullptr);
  // Claw and Fang refer to each other, so loading has to end on a cycle.
  EXPECT_EQ(fang->next.Get(), claw);
  EXPECT_EQ(fang->loadedCalls, 1);
  EXPECT_EQ(claw->prefab.Get(), engine.FindLoadedAsset("prefabs/Arm.json"));
  // Any spelling of the path names the same asset.
  EXPECT_EQ(engine.LoadAsset("data/./parts/../parts/Claw.json"), claw);
}

TEST_F(AssetTest, AFailedSceneDropsTheAssetsAndPrefabsItLoaded) {
  assets.Write(
      "scenes/Broken.json",
      R"({ "objects": [ { "name": "A", "components": [ { "type": "Widget", "part": "data/parts/Claw.json", "count": "x" } ] } ] })");
  // Replaces the fixture's list, so index 0 is now the broken scene and index 1 the good one.
  engine.sceneList = {"scenes/Broken.json", "scenes/First.json"};
  LogCapture log(engine.log());
  EXPECT_FALSE(engine.LoadSceneNow(0));
  EXPECT_TRUE(log.Contains("scenes/Broken.json: A: Widget.count: expected an integer, got \"x\""));
  EXPECT_EQ(engine.ObjectCount(), 0u);
  // The part itself is valid and only the count is wrong, so it is dropped because of its scene.
  EXPECT_EQ(engine.FindLoadedAsset("data/parts/Claw.json"), nullptr);
  EXPECT_EQ(engine.FindLoadedAsset("prefabs/Arm.json"), nullptr);

  // Nothing of the failed attempt lingers: the next load reads the assets afresh.
  ASSERT_TRUE(engine.LoadSceneNow(1));
  ASSERT_NE(PartOfScene(), nullptr);
  // One call on a new object, not a second call on an old one.
  EXPECT_EQ(PartOfScene()->loadedCalls, 1);
  EXPECT_NE(engine.FindLoadedAsset("prefabs/Arm.json"), nullptr);
}

}  // namespace
}  // namespace chimera::testing
