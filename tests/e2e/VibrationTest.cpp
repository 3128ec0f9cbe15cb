#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "autoplay/AutoplayPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"

namespace chimera::testing {
namespace {

// What a player feels over a won level: each blow taken and each wall broken, which are heard
// as well, and the final punch; nothing else, so that the phone does not buzz at every tap.
TEST(VibrationTest, AWonLevelIsFeltAtEveryBlowTakenEveryWallBrokenAndTheFinalPunch) {
  PlayedGame game;
  AutoplayPlayer player(game.engine, *game.finger, AutoplayGoal{});
  for (int frame = 0; frame < 6000 && !player.goalReached(); ++frame) {
    game.Step();
    player.AfterFrame();
  }
  ASSERT_TRUE(player.goalReached()) << player.failure();
  const Audio& audio = game.engine.Get<Audio>();
  ASSERT_GE(audio.playCount("hurt"), 1);
  ASSERT_GE(audio.playCount("smash"), 1);
  EXPECT_EQ(game.engine.Get<Haptics>().pulses(), audio.playCount("hurt") + audio.playCount("smash") + 1);
}

}  // namespace
}  // namespace chimera::testing
