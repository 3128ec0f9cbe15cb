#pragma once
// The real game scene, played in-process the way a player plays it: a finger on a portrait
// phone screen, aimed at what is drawn there.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "autoplay/ScreenAim.h"
#include "flow/LevelManager.h"
#include "flow/ShowUnlockedPart.h"
#include "game/GameServices.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/vcam/CameraBrain.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {

class PlayedGame {
  // First, so that the settings file outlives the engine that writes it.
  TempDirectory data_;

 public:
  /// The game scene of the committed content, loaded on a fresh player's data.
  /// A new player's game, or one who has won this many levels.
  explicit PlayedGame(int levelsWon = 0) {
    engine.log().SetEcho(false);
    engine.EmplaceService<Screen>(540, 960);
    GameOptions options;
    options.autoplay = true;  // the scripted finger
    options.dataDir = data_.path().string();
    std::string error;
    bool contentError = false;
    if (!InstallGameServices(engine, options, error, contentError)) ADD_FAILURE() << error;
    finger = AutoplayScript(engine);
    if (levelsWon > 0) engine.Get<Settings>().SetInt("level", levelsWon);
    if (!engine.LoadSceneNow(1)) ADD_FAILURE() << "the game scene did not load";
    Step(2);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  }
  /// Lets the view settle, as a player waits for a camera move to end.
  void Settle() {
    Step(5);
    for (int i = 0; i < 300 && Blending(); ++i) Step();
    Step(5);
  }
  void Tap(Vector2 at) {
    finger->Queue(ScriptedInput::Press(at));
    Step();
    finger->Queue(ScriptedInput::Release());
    Step();
  }
  /// Where the object is drawn; fails the test when it is not drawn at all.
  Vector2 Drawn(const GameObject& object) {
    Camera* camera = Camera::main(engine);
    std::optional<Vector2> centre = camera ? DrawnCentre(*camera, object) : std::nullopt;
    EXPECT_TRUE(centre) << object.Path() << " is not drawn";
    return centre.value_or(Vector2{});
  }
  std::optional<Rect> DrawnRectOf(const GameObject& object) {
    Camera* camera = Camera::main(engine);
    return camera ? DrawnRect(*camera, object) : std::nullopt;
  }
  /// The middle of the shown button whose click calls operation.
  std::optional<Vector2> Button(const std::string& operation) {
    for (GameObject* root : engine.Roots()) {
      for (chimera::Button* button : root->GetComponentsInChildren<chimera::Button>()) {
        for (const EventEntry& entry : button->onClick.entries) {
          if (entry.operation == operation)
            return button->gameObject().GetComponent<RectTransform>()->screenRect().center();
        }
      }
    }
    return std::nullopt;
  }
  bool RevealShown() {
    LevelManager* levels = LevelManager::instance.Get();
    return levels && levels->showUnlocked && levels->showUnlocked->m_panel &&
           levels->showUnlocked->m_panel->activeInHierarchy();
  }
  /// Claims every part the reveal shows, one press of Claim each.
  void ClaimAll() {
    for (int i = 0; i < 10 && RevealShown(); ++i) {
      std::optional<Vector2> claim = Button("ClaimItem");
      ASSERT_TRUE(claim);
      Tap(*claim);
      Step(3);
    }
    ASSERT_FALSE(RevealShown());
  }

  Engine engine{EngineSettings{1}};
  ScriptedInput* finger = nullptr;

 private:
  bool Blending() {
    Camera* camera = Camera::main(engine);
    CameraBrain* brain = camera ? camera->gameObject().GetComponent<CameraBrain>() : nullptr;
    return brain && brain->isBlending();
  }
};

}  // namespace chimera::testing
