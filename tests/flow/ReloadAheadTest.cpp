// The next attempt's game scene is built while the outcome shows, so the button that starts the
// attempt switches to a scene already built; pressed before that build has ended, it still gets
// the same scene, finished in its frame.

#include <gtest/gtest.h>

#include "flow/LevelManager.h"
#include "game/GameWorld.h"

namespace chimera::testing {
namespace {

/// Builds each scene as a root carrying a level manager over a row of children, one build step
/// per child (the engine may pause a build ahead between steps), and notes each step's frame.
class SteppedScenes : public ContentLoader {
 public:
  static constexpr int kSteps = 40;
  /// A root, its node and its manager, then a child and its node per step.
  static constexpr size_t kObjects = 3 + 2 * kSteps;

  int builds = 0;
  std::vector<int> stepFrames;

  bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                  std::vector<std::string>&) override {
    ++builds;
    GameObject& root = engine.CreateTemplateObject(path);
    root.AddComponent<LevelManager>();
    for (int i = 0; i < kSteps; ++i) {
      engine.PaceBuild();
      stepFrames.push_back(engine.time().frameCount);
      GameObject& child = engine.CreateTemplateObject("Step" + std::to_string(i));
      child.transform().SetParent(&root.transform(), false);
      child.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
    }
    roots.push_back(&root);
    return true;
  }
  Object* LoadAsset(Engine&, const std::string&, std::vector<std::string>&) override { return nullptr; }
};

struct Outcome {
  const char* name;
  void (*reach)(LevelManager&);
};

class ReloadAheadTest : public ::testing::TestWithParam<Outcome> {
 protected:
  void SetUp() override {
    auto stepped = std::make_unique<SteppedScenes>();
    loader = stepped.get();
    engine().SetContentLoader(std::move(stepped));
    engine().sceneList = {"Loading", "Game"};
    ASSERT_TRUE(engine().LoadSceneNow(1));
    atOnce = Described();
    world.Step();
  }

  Engine& engine() { return world.engine; }

  /// The running scene's objects, their names and where they stand.
  std::string Described() {
    std::string text;
    for (GameObject* root : engine().Roots()) {
      text += root->name + (root->GetComponent<LevelManager>() ? " (manager):" : ":");
      for (Transform* child : root->transform().children())
        text += " " + child->gameObject().name + "@" + std::to_string(child->localPosition().x);
      text += "\n";
    }
    return text;
  }

  GameWorld world;
  SteppedScenes* loader = nullptr;
  std::string atOnce;
};

TEST_P(ReloadAheadTest, TheButtonAfterTheOutcomeSwitchesToTheSceneBuiltWhileItShowed) {
  const size_t kept = engine().objectsKeptByLastLoad();
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
    Ref<LevelManager> manager = LevelManager::instance;
    ASSERT_TRUE(manager);
    const size_t live = Object::LiveCount();
    GetParam().reach(*manager);
    for (int frame = 0; frame < 600 && engine().buildingAhead(); ++frame) world.Step();
    ASSERT_FALSE(engine().buildingAhead()) << "the next scene is built while the outcome shows";
    EXPECT_EQ(engine().objectsBuiltAhead(), SteppedScenes::kObjects);
    EXPECT_EQ(Object::LiveCount() - engine().objectsBuiltAhead(), live) << "the playing world is what it was";

    const int builds = loader->builds;
    const size_t steps = loader->stepFrames.size();
    manager->ReloadScene();
    world.Step();
    EXPECT_FALSE(manager) << "the attempt's scene is gone";
    EXPECT_EQ(loader->builds, builds) << "the switch takes the scene built ahead";
    EXPECT_EQ(loader->stepFrames.size(), steps) << "and builds nothing in its frame";
    EXPECT_EQ(Described(), atOnce);
    EXPECT_EQ(engine().objectsBuiltAhead(), 0u);
    EXPECT_EQ(engine().objectsKeptByLastLoad(), kept);
  }
}

TEST_P(ReloadAheadTest, TheButtonPressedBeforeTheBuildEndsGetsTheSameSceneFinishedInItsFrame) {
  Ref<LevelManager> manager = LevelManager::instance;
  ASSERT_TRUE(manager);
  GetParam().reach(*manager);
  ASSERT_TRUE(engine().buildingAhead());
  manager->ReloadScene();
  const int switchFrame = engine().time().frameCount + 1;
  world.Step();
  EXPECT_FALSE(manager);
  EXPECT_EQ(loader->builds, 2) << "the scene begun ahead is the one finished, not a second build";
  EXPECT_EQ(loader->stepFrames.back(), switchFrame);
  EXPECT_FALSE(engine().buildingAhead());
  EXPECT_EQ(Described(), atOnce);
  ASSERT_TRUE(LevelManager::instance);
  EXPECT_NE(LevelManager::instance.Get(), manager.Get());
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, ReloadAheadTest,
                         ::testing::Values(Outcome{"win", [](LevelManager& manager) { manager.EnemyReachedEnd(); }},
                                           Outcome{"loss", [](LevelManager& manager) { manager.DamagePlayer(1000); }}),
                         [](const ::testing::TestParamInfo<Outcome>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace chimera::testing
