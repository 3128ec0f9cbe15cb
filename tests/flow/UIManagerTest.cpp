/*
 * Drives a UIManager wired to panels, life meters and a progress image, and checks which panels
 * show and what the meters hold. Requests made on the manager set a target or a pending panel, and
 * the following steps carry it out. Life values travel from the request to the meter and from
 * there to the level manager, so the tests read both ends. The first step matters as well, since
 * it hides the final punch panel.
 */
#include <gtest/gtest.h>

#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "game/GameWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {
namespace {

class UIManagerTest : public ::testing::Test {
 protected:
  GameWorld world;
  UIManager* ui = nullptr;
  LevelManager* levels = nullptr;
  Image* progress = nullptr;
  Slider* enemy = nullptr;
  Slider* player = nullptr;
  Slider* punch = nullptr;
  GameObject* punchPanel = nullptr;

  // Makes a slider that starts full. The range goes in before the value, so that full means this
  // meter's own maximum: 100 for the lives, 1 for the punch.
  Slider& Meter(const std::string& name, GameObject* parent, float min, float max) {
    Slider& slider = world.Make(name, parent).AddComponent<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.SetValue(max);
    return slider;
  }

  void SetUp() override {
    levels = &world.Make("LevelManager").AddComponent<LevelManager>();
    GameObject& object = world.Make("UI");
    ui = &object.AddComponent<UIManager>();
    progress = &world.Make("Progress").AddComponent<Image>();
    progress->SetFillAmount(0);
    enemy = &Meter("EnemyLife", nullptr, 0, 100);
    player = &Meter("PlayerLife", nullptr, 0, 100);
    punchPanel = &world.Make("FinalPunchPanel");
    // The manager is given only this slider, not the panel; the panel it shows and hides is the
    // slider's parent.
    punch = &Meter("Punch", punchPanel, 0, 1);
    ui->progresSlider = progress;
    ui->enemyLife = enemy;
    ui->playerLife = player;
    ui->finalPunchSlider = punch;
    ui->inGamePanel = &world.Make("InGame");
    ui->createMonsterPanel = &world.Make("CreateMonster");
    ui->finalFightPanel = &world.Make("FinalFight");
    ui->gameWinPanel = &world.Make("Win");
    ui->gameLosePanel = &world.Make("Lose");
  }

  /// Which of the panels are shown, in the order in-game, assembly, fight, win, lose, final punch.
  std::string Panels() {
    std::string shown;
    for (GameObject* panel : {ui->inGamePanel.Get(), ui->createMonsterPanel.Get(), ui->finalFightPanel.Get(),
                              ui->gameWinPanel.Get(), ui->gameLosePanel.Get(), punchPanel}) {
      shown += panel->activeSelf() ? '1' : '0';
    }
    return shown;
  }
};

// Walks one game through its panels, reading them as a row of digits. GameWin brings up the final
// punch panel, not the win panel, which waits for ShowGameWinPanel. GameLose leaves the win panel
// as it is, hence two digits set at the end.
TEST_F(UIManagerTest, PanelOperationsSwitchTheirPanels) {
  world.Step();
  for (GameObject* panel :
       {ui->inGamePanel.Get(), ui->finalFightPanel.Get(), ui->gameWinPanel.Get(), ui->gameLosePanel.Get()}) {
    panel->SetActive(false);
  }
  EXPECT_EQ(Panels(), "010000");
  ui->StartGame();
  EXPECT_EQ(Panels(), "100000");
  ui->StartFinalFight();
  EXPECT_EQ(Panels(), "001000");
  ui->GameWin();
  EXPECT_EQ(Panels(), "000001");
  ui->ShowFinalPunch();
  ui->ShowGameWinPanel();
  world.Step();
  EXPECT_EQ(Panels(), "000100");
  ui->finalFightPanel->SetActive(true);
  ui->GameLose();
  EXPECT_EQ(Panels(), "000100") << "the fight panel goes at once";
  world.Step();
  EXPECT_EQ(Panels(), "000110");
}

// The outcome panels wait a moment, so that the player sees the walls break or the creature fly
// before a panel covers them; the lose panel says why.
TEST_F(UIManagerTest, TheOutcomePanelsWaitTheirDelayAndTheLosePanelSaysWhy) {
  auto& reason = world.Make("Reason", ui->gameLosePanel.Get()).AddComponent<TextLabel>();
  ui->loseReason = &reason;
  ui->outcomePanelDelay = 0.5f;
  world.Step();
  for (const bool hadArms : {false, true}) {
    SCOPED_TRACE(hadArms ? "life ran out" : "no arms");
    ui->gameLosePanel->SetActive(false);
    ui->TellWhyLost(hadArms);
    ui->GameLose();
    // 25 frames are about 0.42 s, short of the 0.5 s delay; 10 more make about 0.58 s.
    world.Step(25);
    EXPECT_FALSE(ui->gameLosePanel->activeSelf());
    world.Step(10);
    EXPECT_TRUE(ui->gameLosePanel->activeSelf());
    EXPECT_EQ(reason.text(), hadArms ? ui->noLifeReason : ui->noArmsReason);
  }
  ui->gameWinPanel->SetActive(false);
  ui->ShowGameWinPanel();
  world.Step(25);
  EXPECT_FALSE(ui->gameWinPanel->activeSelf());
  world.Step(10);
  EXPECT_TRUE(ui->gameWinPanel->activeSelf());
}

// The panel starts active and is hidden by the manager's first step, so it may be left on in a
// scene.
TEST_F(UIManagerTest, TheFinalPunchPanelIsHiddenBeforeTheFirstFrame) {
  EXPECT_TRUE(punchPanel->activeSelf());
  world.Step();
  EXPECT_FALSE(punchPanel->activeSelf());
  ui->GameWin();
  EXPECT_TRUE(punchPanel->activeSelf());
  ui->ShowFinalPunch();
  EXPECT_FALSE(punchPanel->activeSelf());
}

// A meter closes a share of its remaining gap that depends on the frame's length. From 100 to 40
// the gap is 60, and frames of 0.005 s leave 30, 15 and 7.5, giving 70, 55 and 47.5. A frame of a
// sixtieth closes the whole gap. The level manager receives the moving value, not the target.
TEST_F(UIManagerTest, LifeMetersJumpAtSixtyFramesAndHalveTheGapAtTwoHundred) {
  world.Step();
  ui->ENEMEY_LIFE(60);
  world.Step(1, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(enemy->value(), 60);
  EXPECT_FLOAT_EQ(levels->enemyLife, 60);

  ui->PLAYER_LIFE(40);
  const float expected[] = {70, 55, 47.5f};
  for (float e : expected) {
    world.Step(1, 0.005f);
    EXPECT_NEAR(player->value(), e, 1e-3f);
    EXPECT_NEAR(levels->playerLife, e, 1e-3f);
  }
}

// The slider stops at its minimum of 0, but the level manager gets the value before that limit, so
// a life below zero is not lost.
TEST_F(UIManagerTest, AValueBelowTheMeterIsKeptByTheLevelManager) {
  world.Step();
  ui->ENEMEY_LIFE(-5);
  world.Step();
  EXPECT_FLOAT_EQ(enemy->value(), 0);
  EXPECT_FLOAT_EQ(levels->enemyLife, -5);
}

// The target of 10 is remembered while the meter is hidden, and neither the meter nor the level
// manager moves from 100. One default frame after the meter returns is enough to reach it.
TEST_F(UIManagerTest, AHiddenMeterHoldsAndFeedsNothingBack) {
  world.Step();
  enemy->gameObject().SetActive(false);
  ui->ENEMEY_LIFE(10);
  world.Step(3);
  EXPECT_FLOAT_EQ(enemy->value(), 100);
  EXPECT_FLOAT_EQ(levels->enemyLife, 100);
  enemy->gameObject().SetActive(true);
  world.Step();
  EXPECT_FLOAT_EQ(levels->enemyLife, 10);
}

TEST_F(UIManagerTest, TheProgressBarShowsTheShareOfThePointRange) {
  world.Step();
  ui->SetSlider(0, 30);
  EXPECT_FLOAT_EQ(progress->fillAmount(), 0);
  struct Case {
    float points, fill;
  };
  // With a range of 0 to 30, 15 points fill half and 6 fill a fifth; 45 and -3 are held at the
  // ends. The order also makes the bar fall and rise again, each time within one frame.
  for (Case c : {Case{15, 0.5f}, Case{30, 1}, Case{45, 1}, Case{-3, 0}, Case{6, 0.2f}}) {
    ui->UpdateSlider(c.points);
    world.Step();
    EXPECT_NEAR(progress->fillAmount(), c.fill, 1e-5f) << c.points << " points";
  }
}

}  // namespace
}  // namespace chimera::testing
