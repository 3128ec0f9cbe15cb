/*
 * Loads the game's own scene inside the test process and checks that its content is wired
 * together: event channels to effects, the steering hint to the flow of the game, the follow
 * camera to the creature. The fixture installs the game services, loads scene 1 and runs one frame
 * before each test. Tests then find objects by name, raise events through the channel assets or
 * drive UIManager, and look at which objects are active.
 */
#include <gtest/gtest.h>

#include "Chimera.h"
#include "cameras/CameraMixerSizeBased.h"
#include "cameras/CameraTarget.h"
#include "events/GameEvent.h"
#include "flow/UIManager.h"
#include "game/GameServices.h"
#include "platform/render/Screen.h"
#include "platform/vcam/MixingCamera.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// Searches the hierarchy under every root and gives null when nothing has the name. Effects that
// are still switched off must be found too, since the tests look them up before their event is
// raised.
GameObject* Named(Engine& engine, const std::string& name) {
  GameObject* found = nullptr;
  for (GameObject* root : engine.Roots()) {
    root->ForEachInHierarchy(true, [&](const GameObject& object) {
      if (object.name == name) found = const_cast<GameObject*>(&object);
      return found == nullptr;
    });
  }
  return found;
}

class GameSceneWiringTest : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it: the data folder is still there while the
  // engine shuts down.
  TempDirectory data;
  Engine engine;

  void SetUp() override {
    engine.log().SetEcho(false);
    engine.EmplaceService<Screen>(540, 960);
    GameOptions options;
    options.assets = SourceAssets();
    options.dataDir = data.path().string();
    options.sdkDelay = 0;
    std::string error;
    bool contentError = false;
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
    // services and the scene being there.
    ASSERT_TRUE(InstallGameServices(engine, options, error, contentError)) << error;
    ASSERT_TRUE(engine.LoadSceneNow(1));
    engine.Frame(1.0f / 60);
  }
  // Turns a channel's name into its asset path: "GemTaken" gives data/events/GemTaken.json. The
  // tests rely on getting the very object the scene's listeners are registered with, not a fresh
  // copy.
  GameEvent& Channel(const std::string& name) {
    auto* channel = dynamic_cast<GameEvent*>(engine.LoadAsset("data/events/" + name + ".json"));
    EXPECT_NE(channel, nullptr) << name;
    return *channel;
  }
};

TEST_F(GameSceneWiringTest, ChannelsCarryTheScenesEventsToTheirEffects) {
  struct Case {
    std::string channel, effect;
    size_t listeners = 1;
  };
  // A blow is heard by the scene's effects and by the sparks of the played level's villain.
  for (const Case& c :
       {Case{"PartAttached", "CheerPart"}, Case{"GemTaken", "CheerGem"}, Case{"CreaturePunched", "CheerPunch", 2},
        Case{"RunStarted", "RunCue"}, Case{"WallBroken", "CheerWall"}, Case{"LevelWon", "Confetti"}}) {
    GameEvent& channel = Channel(c.channel);
    EXPECT_EQ(channel.listeners.size(), c.listeners) << c.channel;
    GameObject* effect = Named(engine, c.effect);
    ASSERT_NE(effect, nullptr) << c.effect;
    // The effect has to be off beforehand; otherwise finding it on after the event would prove
    // nothing.
    EXPECT_FALSE(effect->activeSelf()) << c.effect;
    channel.InvokeEvent();
    EXPECT_TRUE(effect->activeSelf()) << c.channel << " did not reach " << c.effect;
  }
}

TEST_F(GameSceneWiringTest, TheSteeringHintShowsOnTheRunAndGoesWithIt) {
  GameObject* hint = Named(engine, "SwipeHint");
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(UIManager::instance);
  UIManager::instance->StartGame();
  Channel("RunStarted").InvokeEvent();
  // Sixty frames of 1/60 s give the hint one second of game time to appear.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
  EXPECT_TRUE(hint->activeInHierarchy());
  // Nobody touched the screen all run: the fight's panels come without it.
  UIManager::instance->StartFinalFight();
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(hint->activeInHierarchy());
}

TEST_F(GameSceneWiringTest, TheFollowCameraMixesTwoViewsByTheCreaturesSize) {
  GameObject* follow = Named(engine, "FollowCamera");
  ASSERT_NE(follow, nullptr);
  auto* mixer = follow->GetComponent<MixingCamera>();
  auto* blend = follow->GetComponent<CameraMixerSizeBased>();
  ASSERT_TRUE(mixer && blend);
  // The component must drive the mixer on this same object; a reference to another mixer would
  // load just as well but leave this camera unmixed.
  EXPECT_EQ(blend->miximgCamera.Get(), mixer);
  EXPECT_GT(blend->maxSize, blend->minSize);
  ASSERT_TRUE(blend->m_object);
  EXPECT_EQ(blend->m_object->gameObject().name, "Creature");
  // Fatal on a wrong count, because the loop below dereferences children 0 and 1.
  ASSERT_EQ(mixer->ChildCameraCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(mixer->ChildCamera(i)->gameObject().GetComponent<CameraTarget>(), nullptr);
}

}  // namespace
}  // namespace chimera::testing
