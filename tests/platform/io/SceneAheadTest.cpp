// A scene built ahead, a slice in each frame, is the scene built at once, whatever happens while
// it is being built.

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "SampleContent.h"
#include "platform/io/SceneWriter.h"

namespace chimera::testing {
namespace {

class SceneAheadTest : public ContentTest {
 protected:
  void SetUp() override {
    WriteSampleGame(assets);
    // Big enough that a build of it takes more than one slice.
    std::string crowd = R"({ "objects": [)";
    for (int i = 0; i < 1500; ++i)
      crowd += std::string(i ? "," : "") + R"({ "prefab": "prefabs/Torso.json", "name": "T)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(i) + R"(, 0, 0] })";
    assets.Write("scenes/Crowd.json", crowd + "] }");
    assets.Write("scenes/Broken.json", R"({ "objects": [ { "prefab": "prefabs/Torso.json" }, { "nme": "typo" } ] })");
    engine.sceneList = {"scenes/Game.json", "scenes/Crowd.json", "scenes/Broken.json"};
  }

  /// The running scene as a file.
  std::string Written() { return Write(engine.Roots()); }
};

TEST_F(SceneAheadTest, AScenePreparedAheadIsTheSceneBuiltAtOnce) {
  for (int index : {0, 1}) {
    Engine atOnce;
    atOnce.log().SetEcho(false);
    auto ownLoader = std::make_unique<JsonContentLoader>(assets.root().string());
    JsonContentLoader& reader = *ownLoader;
    atOnce.SetContentLoader(std::move(ownLoader));
    atOnce.sceneList = engine.sceneList;
    ASSERT_TRUE(atOnce.LoadSceneNow(index));
    std::string expected;
    std::vector<std::string> writeProblems;
    ASSERT_TRUE(SceneWriter(reader).WriteScene("written.json", atOnce.Roots(), expected, writeProblems));

    engine.PrepareScene(index);
    for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(engine.LoadSceneNow(index));
    EXPECT_EQ(Written(), expected) << engine.sceneList[static_cast<size_t>(index)];
  }
}

TEST_F(SceneAheadTest, WhatIsLoadedWhileASceneIsBuiltAheadWaitsForTheBuild) {
  engine.PrepareScene(1);
  engine.Frame(1.0f / 60.0f);
  // The asset is one the build also loads: it is the same one either way.
  Object* claw = engine.LoadAsset("data/parts/Claw.json");
  ASSERT_NE(claw, nullptr);
  ASSERT_TRUE(engine.LoadSceneNow(0));
  EXPECT_EQ(engine.Roots().size(), 3u) << "another scene than the one prepared loads as asked";
  EXPECT_EQ(engine.LoadAsset("data/parts/Claw.json"), claw);

  engine.LoadSceneAsync(1);
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.activeSceneIndex(), 1) << "the scene built ahead is taken when it is loaded";
  EXPECT_EQ(engine.Roots().size(), 1500u);
}

TEST_F(SceneAheadTest, TheLoaderAskedDirectlyDuringABuildAheadFinishesItFirst) {
  engine.PrepareScene(1);
  engine.Frame(1.0f / 60.0f);
  std::vector<GameObject*> copy = Build("scenes/Game.json");  // as the inspector saves a scene
  EXPECT_EQ(copy.size(), 3u);
  for (GameObject* root : copy) engine.DestroyImmediate(*root);
  ASSERT_TRUE(engine.LoadSceneNow(1));
  EXPECT_EQ(engine.Roots().size(), 1500u);
}

TEST_F(SceneAheadTest, ABrokenScenePreparedAheadIsReportedWhenLoadedAndLeavesNothing) {
  const size_t before = engine.ObjectCount();
  LogCapture log(engine.log());
  engine.PrepareScene(2);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(log.Contains("nme")) << "nothing is said before the scene is loaded";
  EXPECT_FALSE(engine.LoadSceneNow(2));
  EXPECT_TRUE(log.Contains("scenes/Broken.json: GameObject: nme: an object has no property \"nme\""));
  EXPECT_EQ(engine.exitCode(), 3);
  EXPECT_EQ(engine.ObjectCount(), before);
}

TEST_F(SceneAheadTest, AnEngineThatEndsDuringABuildAheadEndsCleanly) {
  Engine ending;
  ending.SetContentLoader(std::make_unique<JsonContentLoader>(assets.root().string()));
  ending.log().SetEcho(false);
  ending.sceneList = engine.sceneList;
  ending.PrepareScene(1);
  ending.Frame(1.0f / 60.0f);
  ending.PrepareScene(0);  // another scene: the first build is finished and let go
  ending.Frame(1.0f / 60.0f);
}

}  // namespace
}  // namespace chimera::testing
