/*
 * Tests what follows a won fight: the charge by tapping, the choice of a wall and the villain's
 * flight to it. The charge is sampled at intervals for a set time; its strength then goes to the
 * wall row, which logs the chosen index as Move, carries the villain there and calls back on
 * arrival, and the win screen and the stored level follow. Most tests enter this chain at one
 * link, and one runs all of it. Frame counts assume 60 frames a second.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "FightFixture.h"
#include "platform/vcam/VirtualCamera.h"

namespace chimera::testing {
namespace {

TEST(WallChoiceTest, PunchStrengthAndLifeChooseTheWall) {
  // The rows agree with walls * fac * life / 100, cut to a whole number, less one and held within
  // the row. For five walls, fac 0.99 and life 100 that is 4.95, cut to 4, so index 3; life 19
  // gives 0.95, cut to 0, and the index is held at 0.
  struct Case {
    size_t walls;
    float life;
    float fac;
    int index;
  };
  const Case cases[] = {
      // A row of five walls.
      {5, 100, 1, 4},
      {5, 100, 0.99f, 3},
      {5, 100, 0.5f, 1},
      {5, 100, 0.3f, 0},
      {5, 60, 1, 2},
      {5, 19, 1, 0},
      {5, 100, 0, 0},
      {5, 0, 1, 0},
      {5, -30, 1, 0},
      // Beyond what a charge and a life can be: never past the last wall, never a broken number.
      {5, 100, 3, 4},
      {5, 500, 1, 4},
      {5, NAN, 1, 0},
      {5, 100, NAN, 0},
      {0, 100, 1, 0},
      {1, 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.walls) + " walls, life " + std::to_string(c.life) + ", fac " + std::to_string(c.fac));
    EXPECT_EQ(FinalWall::WallIndex(c.walls, c.fac, c.life), c.index);
  }
}

class RunOutTest : public ::testing::Test, public FightFixture {};

TEST_F(RunOutTest, TheRowIsPaintedAndLabelledAndShowsItsHiddenChildrenAtTheWin) {
  MakeRow(3, 1);
  // Added and switched off after the row's first frame, so it is EnableAllChilds that has to turn
  // it on.
  GameObject& lane = world.Make("Lane", &row->gameObject());
  lane.SetActive(false);
  Wall& second = *row->walls[1].wall->GetComponent<Wall>();
  EXPECT_EQ(row->walls[0].wall->GetComponent<Wall>()->label->text(), "1.5X");
  EXPECT_EQ(second.label->text(), "2.5X");
  EXPECT_EQ(second.color, row->walls[1].wallColor);
  EXPECT_EQ(second.rend[0]->material()->color, row->walls[1].wallColor);
  // Each wall has its own paint.
  EXPECT_NE(second.rend[0]->material(), row->walls[0].wall->GetComponent<Wall>()->rend[0]->material());
  row->EnableAllChilds();
  EXPECT_TRUE(lane.activeSelf());
}

TEST_F(RunOutTest, AnEntryWithoutAWallIsReportedAndTheOthersArePainted) {
  LogCapture log(engine().log());
  GameObject& object = world.Make("WallRow");
  FinalWall& broken = object.AddComponent<FinalWall>();
  GameObject& bare = world.Make("NotAWall", &object);
  Wall& wall = MakeWall("Wall", -6, &object);
  // The list is filled before the row's first step, so the painting meets the bad entry first and
  // must still go on to the second.
  broken.walls = {{2, Color(1, 0, 0, 1), &bare}, {3, Color(0, 1, 0, 1), &wall.gameObject()}};
  world.Step();
  EXPECT_EQ(log.Count("walls entry 0 has no active Wall"), 1);
  // A whole multiplier is written without decimals, unlike the 1.5X above.
  EXPECT_EQ(wall.label->text(), "3X");
}

TEST_F(RunOutTest, TheVillainIsCarriedLevelToItsWallInTimeProportionalToTheDistance) {
  MakeRow(5, 0.5f);
  GameObject& camera = world.Make("PunchCamera");
  VirtualCamera& punchCamera = camera.AddComponent<VirtualCamera>();
  camera.SetActive(false);
  row->finalPunchCamera = &punchCamera;
  Rigidbody& bone = villain->mainBone->gameObject().AddComponent<Rigidbody>();
  LogCapture log(engine().log(), false);
  int arrived = 0;
  // 0.6 of five walls at full life is 3, which means index 2, the wall at x = -14.
  row->MoveEnemy(
      0.6f, 100, [&] { ++arrived; }, villain->mainBone.Get());
  EXPECT_EQ(log.Count("Move 2"), 1);
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_EQ(punchCamera.follow.Get(), row->mainObjectHolder.Get());
  EXPECT_EQ(villain->mainBone->parent(), row->mainObjectHolder.Get());
  // The bone is frozen while the carrier takes it along, so physics cannot move it by itself;
  // arrival frees it again.
  EXPECT_EQ(bone.constraints(), RigidbodyConstraints::FreezeAll);
  world.Step(88);  // 1.47 s of the 1.5 s that three walls take
  EXPECT_EQ(arrived, 0);
  // That makes 92 frames, or 1.53 s, just past the end of the flight.
  world.Step(4);
  EXPECT_EQ(arrived, 1);
  const Vector3 at = row->mainObjectHolder->position();
  EXPECT_NEAR(at.x, -14, 1e-4);
  EXPECT_NEAR(at.y, 1.2f, 1e-4);  // the flight is level
  EXPECT_EQ(bone.constraints(), RigidbodyConstraints::None);
}

TEST_F(RunOutTest, ARowWithoutWallsStillEndsTheWin) {
  MakeRow(0, 1);
  int arrived = 0;
  row->MoveEnemy(
      1, 100, [&] { ++arrived; }, villain->mainBone.Get());
  // No step lies in between: with nowhere to fly, the callback runs inside the call.
  EXPECT_EQ(arrived, 1);
}

TEST_F(RunOutTest, TheWholeWinFromTheLastTapToTheStoredLevel) {
  MakeRow(5, 0.2f);
  FinalPunchSlider& charge = punchPanel->AddComponent<FinalPunchSlider>();
  charge.slider = punchMeter;
  charge.tapChargeTime = 1;
  // Without a delay each frame takes a sample. At 0.1 per tap, ten samples fill the charge.
  charge.tapTimeDelay = 0;
  charge.tapDelataVal = 0.1f;
  charge.reductionRateMul = 0.05f;
  world.Step();
  EXPECT_FALSE(punchPanel->activeSelf());  // hidden before the first frame
  StartFight(100);
  LogCapture log(engine().log(), false);
  // The first tap takes the life to 0; the second finds the meter showing that and wins.
  Tap();
  Tap();
  ASSERT_TRUE(levels->gameover);
  ASSERT_TRUE(punchPanel->activeSelf());
  // A finger as fast as the frames: every sample gains, so the meter fills up.
  for (int i = 0; i < 70; ++i) Tap();
  // The last wall needs a full charge and a life of 100, and no punch has landed here. The 70
  // frames outlast the charge time of 60.
  EXPECT_EQ(log.Count("Move 4"), 1);
  EXPECT_GT(punchMeter->value(), 0.99f);
  // Five walls at 0.2 s each make a flight of 1 s, or 60 frames.
  world.Step(60);
  EXPECT_FALSE(punchPanel->activeSelf());
  world.Step(30);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_EQ(won, 1);
  EXPECT_EQ(world.settings->GetInt("level"), 1);
}

class ChargeTest : public ::testing::Test, public FightFixture {
 protected:
  FinalPunchSlider* charge = nullptr;

  void SetUp() override {
    MakeRow(5, 0.1f);
    charge = &punchPanel->AddComponent<FinalPunchSlider>();
    charge->slider = punchMeter;
    charge->tapChargeTime = 1;
    // Three frames are 0.05 s, still too short, and four are 0.067 s.
    charge->tapTimeDelay = 0.06f;  // a sample every fourth frame
    charge->tapDelataVal = 0.5f;
    charge->reductionRateMul = 0.2f;
    world.Step();
    // The meter was built full. It is emptied before the charge starts, so that the first counted
    // tap shows as a rise from 0.
    punchMeter->SetValue(0);
    ui->GameWin();
  }

  /// One frame, with a tap released in it or not.
  void Frame(bool release) {
    if (release) {
      world.pointer->Queue(ScriptedInput::Press({10, 10}));
      world.pointer->Queue(ScriptedInput::Release());
    }
    world.Step();
  }

  /// Taps every frame until the first sample counts one; the charge is 0.5 then.
  void UntilFirstSample() {
    // The limit of 10 frames lets a charge that never starts fail the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 10 && punchMeter->value() == 0; ++i) Frame(true);
    ASSERT_GT(punchMeter->value(), 0);
  }
};

TEST_F(ChargeTest, WithoutATapTheChargeStaysZero) {
  LogCapture log(engine().log(), false);
  for (int i = 0; i < 70; ++i) Frame(false);
  // Each sample without a tap would take 0.2 away, but the charge is held at 0, so the first wall
  // is chosen.
  EXPECT_EQ(log.Count("Move 0"), 1);
  EXPECT_FLOAT_EQ(punchMeter->value(), 0);
}

TEST_F(ChargeTest, TheMeterClosesNinetyPercentOfTheGapEachFrame) {
  UntilFirstSample();
  // 0.9 of the gap from 0 to 0.5 is 0.45. The next frame adds 0.9 of the remaining 0.05, which
  // gives 0.495.
  EXPECT_NEAR(punchMeter->value(), 0.45f, 1e-5);
  Frame(true);  // between samples: the release is not counted, the meter still moves
  EXPECT_NEAR(punchMeter->value(), 0.495f, 1e-5);
}

TEST_F(ChargeTest, ReleasesBetweenSamplesAreNotCountedAndTheChargeIsHeldInRange) {
  UntilFirstSample();
  // These releases fall between two samples. If they were kept for the next one, the charge would
  // rise there instead of falling.
  for (int i = 0; i < 3; ++i) Frame(true);
  const float before = punchMeter->value();
  Frame(false);  // a sample without a release: the charge falls to 0.3
  EXPECT_LT(punchMeter->value(), before);
  // Each round is one sampling interval, with the release in its last frame, the one that is
  // sampled.
  for (int sample = 0; sample < 3; ++sample) {
    for (int i = 0; i < 3; ++i) Frame(false);
    Frame(true);
  }
  for (int i = 0; i < 3; ++i) Frame(false);
  // 0.3 + 0.5 + 0.5 + 0.5 is held at 1.
  EXPECT_GT(punchMeter->value(), 0.999f);
  EXPECT_LE(punchMeter->value(), 1.0f);
  LogCapture log(engine().log(), false);
  // From 1, five samples of 0.2 empty the charge in 20 frames. The 60 frames also run past the end
  // of the charge time, so exactly one Move is logged.
  for (int i = 0; i < 60; ++i) Frame(false);
  EXPECT_EQ(log.Count("Move "), 1);
  EXPECT_NEAR(punchMeter->value(), 0, 1e-6);  // every later sample without a tap drained it
}

TEST(ChargeTimeTest, AChargeTimeOfZeroEndsAFrameLaterWithNoStrength) {
  FightFixture fixture;
  fixture.MakeRow(5, 0.1f);
  FinalPunchSlider& quick = fixture.punchPanel->AddComponent<FinalPunchSlider>();
  quick.tapChargeTime = 0;
  fixture.world.Step();
  LogCapture log(fixture.engine().log(), false);
  fixture.ui->GameWin();
  // Even with no time to wait, the frame after GameWin does not end the charge; the next one does.
  fixture.world.Step();
  EXPECT_EQ(log.Count("Move"), 0);
  fixture.world.Step();
  EXPECT_EQ(log.Count("Move 0"), 1);
}

}  // namespace
}  // namespace chimera::testing
