/*
 * Drives the engine's scene loading through a fake loader, so scenes come from code and no files
 * are read. Each test loads by index into the fixture's scene list, runs frames where the load is
 * deferred, and compares the names of the root objects, which are the scenes' paths. The fixture
 * gives the loader to the engine and keeps a plain pointer to it for counting builds. Weak
 * references and live object counts show whether the old scene was really destroyed.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"

namespace chimera::testing {
namespace {

/// Builds a scene of one object named after the file; "broken" files fail.
class FakeLoader : public ContentLoader {
 public:
  // Counts attempts, not successes: it goes up before the check for a broken file.
  int builds = 0;
  bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                  std::vector<std::string>& problems) override {
    ++builds;
    if (path == "broken") {
      problems.push_back("broken: Root: something is wrong");
      return false;
    }
    GameObject& root = engine.CreateTemplateObject(path);
    root.AddComponent<Recorder>().label = path;
    roots.push_back(&root);
    return true;
  }
  Object* LoadAsset(Engine&, const std::string& path, std::vector<std::string>& problems) override {
    problems.push_back(path + ": no assets here");
    return nullptr;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  Engine engine;
  FakeLoader* loader = nullptr;
  void SetUp() override {
    auto fake = std::make_unique<FakeLoader>();
    // Taken before the move, which leaves fake empty. The engine owns the loader from then on, so
    // the pointer is good only while the engine keeps it.
    loader = fake.get();
    engine.SetContentLoader(std::move(fake));
    engine.sceneList = {"loading", "game", "broken"};
    engine.log().SetEcho(false);
  }
  /// The names of the scene's root objects.
  std::vector<std::string> Roots() {
    std::vector<std::string> names;
    for (GameObject* root : engine.Roots()) names.push_back(root->name);
    return names;
  }
};

TEST_F(SceneTest, ALoadReplacesTheSceneAtTheNextSceneStepAndKeepsPersistentObjects) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  EXPECT_EQ(Roots(), (std::vector<std::string>{"loading"}));
  GameObject& keeper = engine.CreateObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  // A weak reference turns false once its object is destroyed; a plain pointer could not show
  // that.
  Ref<GameObject> old = engine.Roots()[0];
  engine.LoadScene(1);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"loading", "keeper"}));  // not before the frame's scene step
  engine.Frame(0.016f);
  EXPECT_FALSE(old);
  // The keeper comes first because it was already there when the new root was added.
  EXPECT_EQ(Roots(), (std::vector<std::string>{"keeper", "game"}));
  EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(SceneTest, ABackgroundLoadCompletesAtLeastOneFrameLater) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.LoadSceneAsync(1);
  engine.Frame(0.016f);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"loading"}));
  engine.Frame(0.016f);
  EXPECT_EQ(Roots(), (std::vector<std::string>{"game"}));
}

TEST_F(SceneTest, ReloadingGivesAFreshAttempt) {
  ASSERT_TRUE(engine.LoadSceneNow(1));
  GameObject* first = engine.Roots()[0];
  Ref<Recorder> firstRecorder = first->GetComponent<Recorder>();
  engine.Frame(0.016f);
  engine.LoadScene(1);
  engine.Frame(0.016f);
  ASSERT_EQ(engine.Roots().size(), 1u);
  EXPECT_FALSE(firstRecorder);
  // One build for the immediate load and one for the deferred reload.
  EXPECT_EQ(loader->builds, 2);
  EXPECT_TRUE(engine.Roots()[0]->activeInHierarchy());
}

// The figure a long run watches: reload after reload it stays the same, and an object kept on
// purpose, or one nothing destroys with its scene, shows in it.
TEST_F(SceneTest, TheObjectsKeptAcrossALoadAreCountedAndComeBackToTheSameFigure) {
  ASSERT_TRUE(engine.LoadSceneNow(1));
  // The baseline follows a load that replaced a scene, as the later ones do, so like is compared
  // with like.
  ASSERT_TRUE(engine.LoadSceneNow(1));
  const size_t kept = engine.objectsKeptByLastLoad();
  ASSERT_TRUE(engine.LoadSceneNow(1));
  EXPECT_EQ(engine.objectsKeptByLastLoad(), kept);
  engine.DontDestroyOnLoad(engine.CreateObject("keeper"));
  ASSERT_TRUE(engine.LoadSceneNow(1));
  // The object and its transform.
  EXPECT_EQ(engine.objectsKeptByLastLoad(), kept + 2);
  // Taken with the keeper in place, so one more reload must destroy exactly as many objects as it
  // creates.
  const size_t live = Object::LiveCount();
  ASSERT_TRUE(engine.LoadSceneNow(1));
  EXPECT_EQ(Object::LiveCount(), live);
}

TEST_F(SceneTest, ABrokenSceneIsReportedAndNothingOfItRuns) {
  ASSERT_TRUE(engine.LoadSceneNow(1));
  LogCapture log(engine.log());
  EXPECT_FALSE(engine.LoadSceneNow(2));
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.exitCode(), 3);
  EXPECT_TRUE(log.Contains("broken: Root: something is wrong"));
  // The scene that was running keeps its root when its replacement fails to build.
  EXPECT_EQ(Roots(), (std::vector<std::string>{"game"}));
  EXPECT_FALSE(engine.LoadSceneNow(7));
  EXPECT_TRUE(log.Contains("there is no scene 7"));
}

}  // namespace
}  // namespace chimera::testing
