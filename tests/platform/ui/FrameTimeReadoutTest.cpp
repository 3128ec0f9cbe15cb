/*
 * Runs the fixture's 60 Hz frames and checks both the readout's text and the quads it leaves in
 * the draw list, first hidden, then shown, then hidden again.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/FrameTimeReadout.h"

namespace chimera::testing {
namespace {

class FrameTimeReadoutTest : public UiFixture {
 protected:
  FrameTimeReadout& readout = engine.EmplaceService<FrameTimeReadout>();
};

TEST_F(FrameTimeReadoutTest, ShowsTheLastSecondOfFinishedFramesWithEveryPartOverTheOverlay) {
  // Ninety frames are 1.5 seconds, all run while hidden. Only one frame follows SetVisible, so the
  // 60 frames reported below show that hidden frames are counted too.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_TRUE(drawList.quads.empty()) << "hidden, it draws nothing";
  EXPECT_TRUE(readout.text().empty()) << "hidden, it sums nothing up";

  readout.SetVisible(true);
  Frame();
  // At 60 frames a second, the last second is 60 frames.
  EXPECT_NE(readout.text().find("ms p95 (60 frames)"), std::string::npos) << readout.text();
  EXPECT_NE(readout.text().find("\nshown every "), std::string::npos) << readout.text();
  for (size_t part = 0; part < kFramePartCount; ++part)
    EXPECT_NE(readout.text().find(FramePartName(static_cast<FramePart>(part))), std::string::npos) << readout.text();
  ASSERT_GT(drawList.quads.size(), 10u);
  // The backdrop lies in the top-left corner, and the text on it.
  const OverlayQuad& backdrop = drawList.quads.front();
  EXPECT_EQ(backdrop.x0, 0);
  EXPECT_EQ(backdrop.y1, 960);
  // Starts at 1 because quad 0 is the backdrop itself.
  for (size_t i = 1; i < drawList.quads.size(); ++i) {
    EXPECT_GE(drawList.quads[i].y0, backdrop.y0);
    EXPECT_LE(drawList.quads[i].x1, backdrop.x1);
  }

  readout.SetVisible(false);
  Frame();
  EXPECT_TRUE(drawList.quads.empty());
}

}  // namespace
}  // namespace chimera::testing
