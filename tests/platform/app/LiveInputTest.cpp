#include <gtest/gtest.h>

#include "platform/app/LiveInput.h"
#include "testing/TestRegistration.h"

namespace chimera {
namespace testing {
void RegisterTestTypes() {}
}  // namespace testing

namespace {

// A window of 540x960 points drawn at twice the pixels, as on a high-DPI screen.
class LiveInputTest : public ::testing::Test {
 protected:
  LiveInput input;
  int frame = 0;
  void SetUp() override { input.SetSizes({540, 960}, {1080, 1920}); }
  InputFrame Next() { return input.Next(++frame); }
};

TEST_F(LiveInputTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft) {
  input.MouseButton(true, {10, 20});
  InputFrame f = Next();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_EQ(f.pointer, (Vector2{20, 1920 - 40}));
  input.MouseMoved({540, 960});
  EXPECT_EQ(Next().pointer, (Vector2{1080, 0}));
}

TEST_F(LiveInputTest, APressAndAReleaseInOneFrameAreBothSeen) {
  input.MouseButton(true, {100, 100});
  input.MouseButton(false, {110, 100});
  InputFrame f = Next();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FALSE(f.pointerHeld);
  EXPECT_EQ(f.pointer, (Vector2{220, 1720}));
  input.Key(KeyCode::Space, true);
  input.Key(KeyCode::Space, false);
  f = Next();
  EXPECT_EQ(f.keysPressed, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_EQ(f.keysReleased, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_TRUE(f.keysHeld.empty());
  f = Next();
  EXPECT_FALSE(f.pointerPressed || f.pointerReleased || !f.keysPressed.empty());
}

TEST_F(LiveInputTest, TheFirstFingerIsThePointerAndOwnsItUntilItLifts) {
  input.FingerDown(7, {0.25f, 0.5f});
  input.FingerDown(8, {0.9f, 0.9f});  // a second finger is ignored
  input.MouseButton(true, {1, 1});    // and so is the mouse while the finger holds the pointer
  InputFrame f = Next();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_EQ(f.pointer, (Vector2{270, 960}));
  input.FingerMoved(8, {0.1f, 0.1f});
  input.MouseMoved({5, 5});
  input.FingerMoved(7, {0.5f, 0.25f});
  f = Next();
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_EQ(f.pointer, (Vector2{540, 1440}));
  input.FingerUp(8, {0, 0});
  EXPECT_TRUE(Next().pointerHeld);
  input.FingerUp(7, {0.5f, 0.25f});
  f = Next();
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FALSE(f.pointerHeld);
  // With the pointer free again, the next finger takes it.
  input.FingerDown(8, {0, 1});
  f = Next();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_EQ(f.pointer, (Vector2{0, 0}));
}

}  // namespace
}  // namespace chimera
