#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "autoplay/AutoplayPlayer.h"
#include "platform/audio/Audio.h"

namespace chimera::testing {
namespace {

// What a player hears over a won level: the buttons, the gates, the gems, the blows, the walls
// and the win, and no loss.
TEST(SoundTest, AWonLevelIsHeardFromTheFirstTapToTheWin) {
  PlayedGame game;
  AutoplayPlayer player(game.engine, *game.finger, AutoplayGoal{});
  for (int frame = 0; frame < 6000 && !player.goalReached(); ++frame) {
    game.Step();
    player.AfterFrame();
  }
  ASSERT_TRUE(player.goalReached()) << player.failure();
  const Audio& audio = game.engine.Get<Audio>();
  for (const char* sound : {"tap", "pick", "attach", "gate", "gem", "hit", "hurt", "smash", "win"})
    EXPECT_GE(audio.playCount(sound), 1) << sound;
  EXPECT_EQ(audio.playCount("gate"), 5) << "one gate of each of the five pairs";
  EXPECT_EQ(audio.playCount("win"), 1);
  EXPECT_EQ(audio.playCount("lose"), 0);
}

}  // namespace
}  // namespace chimera::testing
