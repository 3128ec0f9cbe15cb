#include <gtest/gtest.h>

#include "platform/app/DrawingScale.h"

namespace chimera {
namespace {

// Feeds windows of identical frames and gives the ratio after them.
double After(DrawingScale& scale, int windows, double intervalMs, double workMs) {
  for (size_t i = 0; i < static_cast<size_t>(windows) * DrawingScale::kWindow; ++i) scale.AddFrame(intervalMs, workMs);
  return scale.ratio();
}

TEST(DrawingScaleTest, StartsAtTheDeviceRatioCappedAndLowerOnASlowDevice) {
  struct Case {
    double device;
    bool slow;
    double expected;
  } cases[] = {
      {1.0, false, 1.0}, {2.0, false, 2.0},  {3.0, false, 2.0},
      {3.5, true, 1.5},  {1.25, true, 1.25}, {0.75, false, 0.75},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DrawingScale(c.device, c.slow).ratio(), c.expected) << c.device << (c.slow ? " slow" : "");
  }
}

TEST(DrawingScaleTest, StepsDownWhileDrawingHoldsTheFramesBackAndStopsAtOnePixelAPoint) {
  DrawingScale scale(3.0, false);
  // Frames at the display's rate keep the ratio, however long they last.
  EXPECT_DOUBLE_EQ(After(scale, 5, 16.7, 2.0), 2.0);
  // 25 frames a second with the game taking 3 ms of the 40: the drawing is the cost.
  EXPECT_DOUBLE_EQ(After(scale, 1, 40.0, 3.0), 2.0 * DrawingScale::kStep);
  EXPECT_DOUBLE_EQ(After(scale, 1, 40.0, 3.0), 2.0 * DrawingScale::kStep * DrawingScale::kStep);
  EXPECT_DOUBLE_EQ(After(scale, 10, 40.0, 3.0), 1.0);
  // Once the frames hold their rate it stays where it is.
  DrawingScale settled(2.0, false);
  After(settled, 1, 40.0, 3.0);
  EXPECT_DOUBLE_EQ(After(settled, 10, 16.7, 3.0), 2.0 * DrawingScale::kStep);
}

TEST(DrawingScaleTest, KeepsTheRatioWhenTheGameItselfIsSlowOrTheLongFramesAreRareOrPinned) {
  // The game's own work fills the frames: fewer pixels would not help.
  DrawingScale busy(2.0, false);
  EXPECT_DOUBLE_EQ(After(busy, 3, 40.0, 35.0), 2.0);
  // A scene built now and then, or the page held, is not the drawing's cost.
  DrawingScale loading(2.0, false);
  for (int i = 0; i < 300; ++i) loading.AddFrame(i % 10 == 0 ? 900.0 : 16.7, 1.0);
  EXPECT_DOUBLE_EQ(loading.ratio(), 2.0);
  // Fewer than half the frames long: the median holds.
  DrawingScale spikes(2.0, false);
  for (size_t i = 0; i < 4 * DrawingScale::kWindow; ++i) spikes.AddFrame(i % 3 == 0 ? 45.0 : 16.7, 2.0);
  EXPECT_DOUBLE_EQ(spikes.ratio(), 2.0);
  DrawingScale pinned(3.0, true, 2.0);
  EXPECT_DOUBLE_EQ(After(pinned, 5, 40.0, 3.0), 2.0);
}

}  // namespace
}  // namespace chimera
