/*
 * Checks that the progress bar turns the creature's place along x into a share from 0 to 1, shown
 * by both the fill and the marker.
 */
#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "common/Level.h"
#include "flow/LevelManager.h"
#include "flow/TrackProgress.h"
#include "game/GameWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace chimera::testing {

// The bar takes its zero from where the creature stands when the bar comes on, so the creature is
// placed first. The end is the level's Finish object, reached through the level manager's current
// level.
TEST(TrackProgressTest, TheBarRunsFromTheRunsStartToTheFinishLine) {
  GameWorld world;
  GameObject& levelRoot = world.Make("Level1");
  Level& level = levelRoot.AddComponent<Level>();
  world.Make("Finish", &levelRoot).transform().SetPosition({-84, 0, 0});
  world.Make("LevelManager").AddComponent<LevelManager>().currentLevel = &level;
  GameObject& creature = world.Make("Creature");
  creature.AddComponent<ReferenceBody>();
  creature.transform().SetPosition({2, 0, 0.5f});

  GameObject& bar = world.Make("TrackBack");
  bar.SetActive(false);
  auto& progress = bar.AddComponent<TrackProgress>();
  GameObject& fill = world.Make("Fill", &bar);
  fill.AddComponent<RectTransform>();
  progress.fill = &fill.AddComponent<Image>();
  progress.marker = &world.Make("Marker", &bar).AddComponent<RectTransform>();
  // The bar comes on with the run: the creature stands where it starts.
  bar.SetActive(true);
  world.Step();
  EXPECT_FLOAT_EQ(progress.progress(), 0);

  struct Case {
    float x, shown;
  };
  // The run goes from x = 2 down to -84, a length of 86, so at -41 the share is 43 / 86 = 0.5.
  // Places past the finish or behind the start are held at 1 and 0, and the changed z has no
  // effect.
  for (const Case& c : {Case{-41, 0.5f}, Case{-84, 1}, Case{-90, 1}, Case{5, 0}}) {
    SCOPED_TRACE(c.x);
    creature.transform().SetPosition({c.x, 0, -1.5f});
    world.Step();
    EXPECT_NEAR(progress.progress(), c.shown, 1e-5f);
    EXPECT_NEAR(progress.fill->fillAmount(), c.shown, 1e-5f);
    EXPECT_NEAR(progress.marker->anchorMin.x, c.shown, 1e-5f);
    EXPECT_NEAR(progress.marker->anchorMax.x, c.shown, 1e-5f);
  }
}

}  // namespace chimera::testing
