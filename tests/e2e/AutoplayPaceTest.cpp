#include <deque>

#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "autoplay/AutoplayPlayer.h"
#include "platform/input/Input.h"

namespace chimera::testing {
namespace {

/// What the game's input saw while the autoplay played a whole level at a pace.
struct Fingering {
  int presses = 0;
  int pressedAndReleasedInOneFrame = 0;
  int mostPressesInASecond = 0;
  /// What the autoplay said, line by line.
  std::vector<std::string> said;
};

Fingering PlayAWholeLevel(const Pace& pace, float frameTime, int attempts) {
  PlayedGame game;
  AutoplayGoal goal;
  goal.pace = pace;
  goal.attempts = attempts;
  AutoplayPlayer player(game.engine, *game.finger, goal);
  LogCapture log(game.engine.log(), false);
  const Input& input = game.engine.Get<Input>();
  Fingering seen;
  std::deque<float> lastSecond;
  for (int frame = 0; frame < 40000 && !player.goalReached(); ++frame) {
    game.engine.Frame(frameTime);
    player.AfterFrame();
    const float now = game.engine.time().unscaledTime;
    if (input.GetPointerDown()) {
      ++seen.presses;
      if (input.GetPointerUp()) ++seen.pressedAndReleasedInOneFrame;
      lastSecond.push_back(now);
    }
    while (!lastSecond.empty() && lastSecond.front() <= now - 1.0f) lastSecond.pop_front();
    seen.mostPressesInASecond = std::max(seen.mostPressesInASecond, static_cast<int>(lastSecond.size()));
  }
  EXPECT_TRUE(player.goalReached()) << player.failure();
  EXPECT_EQ(player.wins(), attempts);
  for (const LogLine& line : log.lines()) seen.said.push_back(line.text);
  return seen;
}

// At a person's pace the finger taps at most eight times a second and never presses and releases
// in one frame, at 60 frames a second and at 30; the fast pace still taps on every other frame.
TEST(AutoplayPaceTest, APersonsPaceTapsAsAPersonDoes) {
  for (const float frameTime : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(std::to_string(1.0f / frameTime) + " frames a second");
    const Fingering person = PlayAWholeLevel(Pace::Person(), frameTime, 1);
    EXPECT_GT(person.presses, 40);
    EXPECT_EQ(person.pressedAndReleasedInOneFrame, 0);
    EXPECT_LE(person.mostPressesInASecond, 8);
  }
  const Fingering fast = PlayAWholeLevel(Pace::Fast(), 1.0f / 60.0f, 1);
  EXPECT_GT(fast.pressedAndReleasedInOneFrame, 40);
  EXPECT_GT(fast.mostPressesInASecond, 20);
}

// What the autoplay watches is gathered once per scene: after "Next level" has loaded the scene
// afresh, it finds the new scene's gates and buttons and plays the next attempt through.
TEST(AutoplayPaceTest, TheNextAttemptIsPlayedThroughInTheReloadedScene) {
  const Fingering played = PlayAWholeLevel(Pace::Fast(), 1.0f / 60.0f, 2);
  int steered = 0;
  bool second = false;
  for (const std::string& line : played.said) {
    second = second || line.find("autoplay: attempt 2 of 2") != std::string::npos;
    if (second && line.find("autoplay: steers for the gate showing") != std::string::npos) ++steered;
  }
  EXPECT_TRUE(second);
  EXPECT_GE(steered, 5) << "every gate pair of the second attempt";
}

}  // namespace
}  // namespace chimera::testing
