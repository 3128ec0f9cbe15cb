#include <gtest/gtest.h>

#include "fight/FightFixture.h"
#include "flow/PauseMenu.h"
#include "flow/SwitchLabel.h"
#include "game/GameServices.h"
#include "platform/audio/Audio.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectLayout.h"

namespace chimera::testing {
namespace {

/// The fight with the pause on top: a pause button in a corner, and the pause panel, whose
/// backdrop is a control, with its Resume button.
class PauseTest : public ::testing::Test, public FightFixture {
 protected:
  PauseMenu* pause = nullptr;
  GameObject* panel = nullptr;
  RectTransform* pauseButton = nullptr;
  RectTransform* resumeButton = nullptr;

  void SetUp() override {
    engine().EmplaceService<OverlayDrawList>();
    engine().EmplaceService<Overlay>();
    Tweens::Of(engine());
    GameObject& canvasObject = world.Make("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    pause = &world.Make("Pause").AddComponent<PauseMenu>();
    pauseButton = &Control("PauseButton", canvas, {{1, 1}, {1, 1}, {1, 1}, {-18, -18}, {104, 104}}, "Pause");
    panel = &Control("PausePanel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "").gameObject();
    resumeButton =
        &Control("Resume", *panel->GetComponent<RectTransform>(), {{}, {}, {}, {0, 0}, {600, 150}}, "Resume");
    panel->SetActive(false);
    pause->panel = panel;
    world.Step();
  }

  RectTransform& Control(const std::string& name, Component& parent, const Layout& layout, const char* call) {
    RectTransform& rect = MakeRect(engine(), name, parent, layout);
    rect.gameObject().AddComponent<Image>();
    Button& button = rect.gameObject().AddComponent<Button>();
    if (*call) button.onClick.AddEntry(*pause, call);
    return rect;
  }

  void TapAt(const RectTransform& rect) {
    world.pointer->Queue(ScriptedInput::Press(rect.screenRect().center()));
    world.Step();
    world.pointer->Queue(ScriptedInput::Release());
    world.Step();
  }
};

TEST_F(PauseTest, PausingStopsGameTimeAndResumingGoesOnWhereItStopped) {
  GameObject& mover = world.Make("Mover");
  Tweens::Of(engine()).Position(mover.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  GameObject& ball = world.Make("Ball");
  ball.transform().SetPosition({0, 50, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  engine().time().timeScale = 0.5f;  // a slowed game stays slowed
  world.Step(30);
  const Vector3 moved = mover.transform().position(), fallen = ball.transform().position();
  ASSERT_GT(moved.x, 1.0f);
  ASSERT_LT(fallen.y, 50.0f);

  pause->Pause();
  world.Step(120);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_TRUE(mover.transform().position() == moved);
  EXPECT_TRUE(ball.transform().position() == fallen);

  pause->Resume();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine().time().timeScale, 0.5f);
  world.Step(1);
  EXPECT_GT(mover.transform().position().x, moved.x);
  EXPECT_LT(mover.transform().position().x, moved.x + 0.2f) << "the tween jumped ahead";

  // In a window, Esc and P pause and resume.
  for (KeyCode key : {KeyCode::P, KeyCode::Escape}) {
    world.pointer->Queue(ScriptedInput::KeyDown(key));
    world.Step();
    EXPECT_TRUE(pause->paused());
    world.pointer->Queue(ScriptedInput::KeyUp(key));
    world.pointer->Queue(ScriptedInput::KeyDown(key));
    world.Step();
    EXPECT_FALSE(pause->paused());
    world.pointer->Queue(ScriptedInput::KeyUp(key));
  }
}

// The taps that press the pause button, land on the paused screen or press Resume neither hurt
// the villain nor charge anything; the next tap on the game does.
TEST_F(PauseTest, NoPressOnThePauseOrItsPanelReachesTheFight) {
  StartFight(10);
  TapAt(*pauseButton);
  ASSERT_TRUE(pause->paused());
  world.Step(30);
  TapAt(*panel->GetComponent<RectTransform>());
  TapAt(*resumeButton);
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(enemyHits, 0);
  Tap();
  EXPECT_EQ(enemyHits, 1);
}

// The sound switch, shown by a menu row and by a caption, is the mute itself and is kept in
// the settings store from one run to the next; a row for a switch the device lacks is hidden.
TEST(SoundSwitchTest, TheRowFlipsTheMuteTheCaptionShowsItAndTheStoreKeepsIt) {
  TempDirectory data;
  {
    GameWorld world(data.path());
    KeepSwitchesIn(world.engine, *world.settings);
    Audio& audio = world.engine.EmplaceService<Audio>();
    // As a scene loads them: the fields are set before the objects come on.
    GameObject& row = world.Make("SoundRow");
    GameObject& captionObject = world.Make("Caption");
    GameObject& vibration = world.Make("VibrationRow");
    for (GameObject* object : {&row, &captionObject, &vibration}) object->SetActive(false);
    SwitchLabel& sound = row.AddComponent<SwitchLabel>();
    sound.switchName = Audio::kSoundSwitch;
    sound.label = &world.Make("Label", &row).AddComponent<TextLabel>();
    sound.onText = "Sound: on";
    sound.offText = "Sound: off";
    SwitchLabel& caption = captionObject.AddComponent<SwitchLabel>();
    caption.switchName = Audio::kSoundSwitch;
    caption.caption = &world.Make("Badge", &captionObject);
    caption.caption->SetActive(false);
    caption.label = &world.Make("Text", caption.caption.Get()).AddComponent<TextLabel>();
    caption.offText = "Sound off";
    vibration.AddComponent<SwitchLabel>().switchName = "vibration";
    for (GameObject* object : {&row, &captionObject, &vibration}) object->SetActive(true);
    world.Step();
    EXPECT_FALSE(vibration.activeSelf());
    EXPECT_EQ(sound.label->text(), "Sound: on");

    sound.Toggle();
    EXPECT_TRUE(audio.muted());
    EXPECT_EQ(sound.label->text(), "Sound: off");
    EXPECT_TRUE(caption.caption->activeSelf());
    EXPECT_EQ(caption.label->text(), "Sound off");
    // The caption goes after its time, paused game time or not.
    world.engine.time().timeScale = 0;
    world.Step(100);
    EXPECT_FALSE(caption.caption->activeSelf());
  }
  GameWorld restarted(data.path());
  KeepSwitchesIn(restarted.engine, *restarted.settings);
  EXPECT_TRUE(restarted.engine.EmplaceService<Audio>().muted());
}

}  // namespace
}  // namespace chimera::testing
