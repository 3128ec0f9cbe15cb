#include <gtest/gtest.h>

#include "flow/GameAnalytics.h"
#include "flow/LoadingSceneManager.h"
#include "game/GameWorld.h"
#include "platform/ui/Slider.h"

namespace chimera::testing {
namespace {

/// Builds each scene as one object named after its file, carrying a bridge of its own, as a
/// scene opened straight from the editor would.
class OneObjectScenes : public ContentLoader {
 public:
  bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                  std::vector<std::string>&) override {
    GameObject& root = engine.CreateTemplateObject(path);
    root.AddComponent<GameAnalytics>();
    roots.push_back(&root);
    return true;
  }
  Object* LoadAsset(Engine&, const std::string&, std::vector<std::string>&) override { return nullptr; }
};

/// The loading scene: the bridge, whose ready event completes the bar, and the bar.
struct LoadingScene {
  GameWorld world;
  Ref<Slider> bar;
  Ref<GameAnalytics> bridge;

  explicit LoadingScene(float sdkDelay) {
    world.engine.EmplaceService<Sdk>(SdkSettings{sdkDelay, {}});
    world.engine.sceneList = {"Loading", "Game"};
    world.engine.SetContentLoader(std::make_unique<OneObjectScenes>());
    GameObject& loading = world.Make("Loading");
    LoadingSceneManager& manager = loading.AddComponent<LoadingSceneManager>();
    bar = &world.Make("Bar", &loading).AddComponent<Slider>();
    bar->SetValue(0.5f);
    manager.slider = bar;
    GameObject& analytics = world.Make("Analytics");
    bridge = &analytics.AddComponent<GameAnalytics>();
    analytics.GetComponent<GameAnalytics>()->OnSDKReady.AddEntry(manager, "OnSDKLoaded");
  }

  int Bridges() {
    int count = 0;
    for (GameObject* root : world.engine.Roots()) count += root->GetComponent<GameAnalytics>() ? 1 : 0;
    return count;
  }
};

TEST(LoadingTest, TheReadySdkCompletesTheBarAndLoadsTheGameSceneWithTheOneBridge) {
  LoadingScene scene(0.1f);
  LogCapture log(scene.world.engine.log(), false);
  scene.world.Step();
  EXPECT_LT(scene.bar->value(), 0.1f);  // it starts empty
  scene.world.Step(6);
  EXPECT_EQ(log.Count("Talvory SDK Ready"), 1);
  scene.world.Step(30);
  EXPECT_GT(scene.bar->value(), 0.5f);
  EXPECT_LT(scene.bar->value(), 1);
  EXPECT_NE(scene.world.engine.activeSceneIndex(), 1);
  scene.world.Step(40);
  EXPECT_EQ(scene.world.engine.activeSceneIndex(), 1);
  EXPECT_FALSE(scene.bar);  // the loading scene is gone
  EXPECT_TRUE(scene.bridge);
  EXPECT_EQ(GameAnalytics::instance.Get(), scene.bridge.Get());
  // The game scene's own bridge gave way to the one that was there first.
  EXPECT_EQ(scene.Bridges(), 1);
  EXPECT_EQ(log.Count("Talvory SDK Ready"), 1);
}

TEST(LoadingTest, WhileTheSdkIsNotReadyTheBarWaitsAtSevenTenths) {
  LoadingScene scene(1000);
  scene.world.Step(180);
  EXPECT_FLOAT_EQ(scene.bar->value(), 0.7f);
  EXPECT_NE(scene.world.engine.activeSceneIndex(), 1);
}

}  // namespace
}  // namespace chimera::testing
