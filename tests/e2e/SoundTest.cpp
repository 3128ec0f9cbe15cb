#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "autoplay/AutoplayPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"

namespace chimera::testing {
namespace {

// Plays the first level to the win, as the autoplay plays it.
void WinTheLevel(PlayedGame& game) {
  AutoplayPlayer player(game.engine, *game.finger, AutoplayGoal{});
  for (int frame = 0; frame < 6000 && !player.goalReached(); ++frame) {
    game.Step();
    player.AfterFrame();
  }
  ASSERT_TRUE(player.goalReached()) << player.failure();
}

// What a player hears over a won level: the buttons, the gates, the gems, the blows, the walls
// and the win, and no loss.
TEST(SoundTest, AWonLevelIsHeardFromTheFirstTapToTheWin) {
  PlayedGame game;
  ASSERT_NO_FATAL_FAILURE(WinTheLevel(game));
  const Audio& audio = game.engine.Get<Audio>();
  for (const char* sound : {"tap", "pick", "attach", "gate", "gem", "hit", "hurt", "smash", "win"})
    EXPECT_GE(audio.playCount(sound), 1) << sound;
  EXPECT_EQ(audio.playCount("gate"), 5) << "one gate of each of the five pairs";
  EXPECT_EQ(audio.playCount("win"), 1);
  EXPECT_EQ(audio.playCount("lose"), 0);
}

// What a player feels over a won level: each blow taken and each wall broken, which are heard
// as well, and the final punch; nothing else, so that the phone does not buzz at every tap.
TEST(VibrationTest, AWonLevelIsFeltAtEveryBlowTakenEveryWallBrokenAndTheFinalPunch) {
  PlayedGame game;
  ASSERT_NO_FATAL_FAILURE(WinTheLevel(game));
  const Audio& audio = game.engine.Get<Audio>();
  ASSERT_GE(audio.playCount("hurt"), 1);
  ASSERT_GE(audio.playCount("smash"), 1);
  EXPECT_EQ(game.engine.Get<Haptics>().pulses(), audio.playCount("hurt") + audio.playCount("smash") + 1);
}

}  // namespace
}  // namespace chimera::testing
