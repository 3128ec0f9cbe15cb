#include <climits>

#include <gtest/gtest.h>

#include "FightFixture.h"

namespace chimera::testing {
namespace {

class FightTest : public ::testing::Test, public FightFixture {};

TEST_F(FightTest, StartingTheFightSwitchesEveryoneIntoIt) {
  StartFight(10);
  EXPECT_TRUE(fightPanel->activeSelf());
  EXPECT_TRUE(fight->enabled());
  EXPECT_TRUE(villain->finalFight);
  EXPECT_TRUE(villainAnimator->GetBool("attack"));
}

TEST_F(FightTest, TheWinNeedsTheShownLifeAtZeroAndThenATap) {
  StartFight(40);
  Tap();
  Tap();
  EXPECT_FLOAT_EQ(villain->LIFE(), 20);
  // This tap takes the villain below zero, but its meter still showed 20 when it landed.
  Tap();
  EXPECT_FLOAT_EQ(villain->LIFE(), -20);
  EXPECT_FALSE(levels->gameover);
  world.Step();
  EXPECT_FLOAT_EQ(levels->enemyLife, -20);  // the meter step fed the shown value back
  Tap();
  EXPECT_TRUE(levels->gameover);
  EXPECT_FALSE(fightPanel->activeSelf());
  EXPECT_TRUE(punchPanel->activeSelf());
  EXPECT_TRUE(villainAnimator->GetBool("drunk"));
  EXPECT_FALSE(villainAnimator->GetBool("attack"));
  EXPECT_FALSE(villain->enabled());
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(fight->enabled());
  EXPECT_EQ(lost, 0);
}

TEST_F(FightTest, WhileTheVillainsMeterIsHiddenTheFightCannotBeWon) {
  StartFight(60);
  enemyMeter->gameObject().SetActive(false);
  for (int i = 0; i < 4; ++i) Tap();
  EXPECT_LT(villain->LIFE(), 0);
  EXPECT_FLOAT_EQ(levels->enemyLife, 100);
  EXPECT_FALSE(levels->gameover);
}

TEST_F(FightTest, TapsAfterTheEndDoNothing) {
  StartFight(100);
  Tap();
  Tap();
  ASSERT_TRUE(levels->gameover);
  const float life = villain->LIFE();
  const int hits = enemyHits;
  // Even a tap that reaches the level manager by another way hurts nobody.
  levels->DamageEnemy();
  fight->SetEnabled(true);
  fight->timer = 0.2f;
  Tap();
  EXPECT_FLOAT_EQ(villain->LIFE(), life);
  EXPECT_EQ(enemyHits, hits);
  EXPECT_GT(fight->timer, 0.2f);  // the tap did not even reset the timer
}

TEST_F(FightTest, PausesInTappingStopTheAttackAnimationAndTheNextTapStartsIt) {
  StartFight(1);
  world.Step(40);  // longer than tapMininumDelay without a tap
  EXPECT_TRUE(fight->flag);
  Tap();
  EXPECT_FALSE(fight->flag);
  EXPECT_FLOAT_EQ(fight->timer, 0);
}

TEST_F(FightTest, PunchesCountOnlyInTheFightAndTheOneThatEndsTheLifeStopsTheAttack) {
  villain->PunchPlayer();
  EXPECT_FLOAT_EQ(levels->playerLife, 100);
  StartFight(1);
  for (int i = 0; i < 3; ++i) villain->PunchPlayer();
  EXPECT_FLOAT_EQ(levels->playerLife, 10);
  EXPECT_FALSE(levels->gameover);
  villain->PunchPlayer();
  EXPECT_TRUE(levels->gameover);
  EXPECT_FALSE(villainAnimator->GetBool("attack"));
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(creatureThrown, 1);
  world.Step();
  EXPECT_TRUE(losePanel->activeSelf());
  EXPECT_FALSE(fightPanel->activeSelf());
}

TEST_F(FightTest, AnArmlessCreatureLosesAtTheFirstHit) {
  body->handIndex = -1;
  StartFight(1);
  levels->DamagePlayer(1);
  EXPECT_TRUE(levels->gameover);
  EXPECT_FLOAT_EQ(levels->playerLife, 99);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(creatureThrown, 1);
}

TEST_F(FightTest, AHitAfterTheWinLowersTheLifeButLosesNothing) {
  StartFight(100);
  Tap();
  Tap();
  ASSERT_TRUE(levels->gameover);
  levels->DamagePlayer(150);
  world.Step();
  EXPECT_FLOAT_EQ(levels->playerLife, -50);
  EXPECT_FLOAT_EQ(ui->PLAYER_LIFE(), -50);
  EXPECT_EQ(lost, 0);
  EXPECT_FALSE(losePanel->activeSelf());
}

TEST(FightOutcomeTest, TheStoredLevelIsReportedAndRaisedOnlyByAWin) {
  struct Case {
    int stored;
    bool win;
    int reported;
    int after;
  };
  // The count of levels won stops at the largest number the store keeps rather than wrap; a
  // negative one, from a damaged store, counts as none won, and a win writes 1, not -2.
  const Case cases[] = {
      {7, true, 7, 8}, {7, false, 7, 7}, {INT_MAX, true, INT_MAX, INT_MAX}, {-3, true, 0, 1}, {-3, false, 0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.win ? " win" : " loss"));
    FightFixture fixture;
    fixture.world.settings->SetInt("level", c.stored);
    fixture.StartFight(1);
    if (c.win)
      fixture.levels->EnemyReachedEnd();
    else
      fixture.levels->DamagePlayer(200);
    fixture.world.Step();
    const std::vector<SdkEvent>& events = fixture.world.sdk->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, c.win ? SdkEventKind::LevelCompleted : SdkEventKind::LevelFailed);
    EXPECT_EQ(events.back().level, c.reported);
    EXPECT_EQ(fixture.world.settings->GetInt("level"), c.after);
    EXPECT_EQ(fixture.won, c.win ? 1 : 0);
    EXPECT_EQ(fixture.winPanel->activeSelf(), c.win);
  }
}

TEST_F(FightTest, TheTapDamageFollowsThePercentage) {
  levels->CalculateDamage(40, 25, 5);
  EXPECT_FLOAT_EQ(levels->damage, 13);
}

TEST_F(FightTest, GoneManagersAreSkipped) {
  StartFight(10);
  engine().Destroy(body->gameObject());
  engine().Destroy(villain->gameObject());
  world.Step();
  // Without a villain a tap hurts nothing; without a creature only the life decides a loss.
  levels->DamageEnemy();
  levels->SliderStopped(1);
  levels->DamagePlayer(50);
  EXPECT_FALSE(levels->gameover);
  levels->DamagePlayer(50);
  EXPECT_TRUE(levels->gameover);
  engine().Destroy(levels->gameObject());
  world.Step();
  GameObject& late = world.Make("LateFighter");
  FinalFightManager& lateFight = late.AddComponent<FinalFightManager>();
  Villan& other = late.AddComponent<Villan>();
  other.finalFight = true;
  Tap();
  other.PunchPlayer();
  EXPECT_GT(lateFight.timer, 0);  // a tap with no level manager to take it is not counted
}

}  // namespace
}  // namespace chimera::testing
