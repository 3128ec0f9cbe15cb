#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "OverlayTestScene.h"
#include "platform/app/HeadlessPicture.h"
#include "platform/input/Input.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

void RegisterTestTypes() {
  RegisterRenderTypes();
  RegisterUiTypes();
}

namespace {

// The process's resident memory in kilobytes, as the kernel counts it.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

Rgb Expected(const Color& c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

class OverlayScreenshotTest : public HeadlessPictureTest {
 protected:
  OverlayScreenshotTest() : HeadlessPictureTest(540, 960) {}

  void SetUp() override {
    engine.EmplaceService<Input>();
    ApplicationOptions options;
    // Set to write the picture, e.g. to docs/overlay-test.png.
    if (const char* path = std::getenv("CHIMERA_OVERLAY_SCREENSHOT")) options.screenshots[1] = path;
    OpenHeadless(options);
    if (OpenFailedOrSkipped()) return;
    engine.EmplaceService<Overlay>();
  }

  /// The point at fractions (fx, fy) of a component's rectangle on the screen.
  static Vector2 Inside(const Component& component, float fx, float fy) {
    Rect r = component.gameObject().GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width * fx, r.y + r.height * fy};
  }
};

TEST_F(OverlayScreenshotTest, TheOverlayIsDrawnOverTheSceneAsItsDrawListSays) {
  OverlayTestScene scene = BuildOverlayTestScene(engine);
  ASSERT_NO_FATAL_FAILURE(Draw());

  struct Probe {
    const char* what;
    Vector2 where;
    Color colour;
  };
  const Color sky(0.75f, 0.85f, 0.95f), gateText = Color::White();
  std::vector<Probe> probes = {
      {"the 3D scene's background where the overlay leaves it", {20, 600}, sky},
      {"the filled part of the progress bar", Inside(*scene.progressFill, 0.3f, 0.5f), scene.progressFill->color},
      {"the empty part of the progress bar", Inside(*scene.progressFill, 0.9f, 0.5f), Color(0.05f, 0.06f, 0.1f)},
      {"the life meter's fill", Inside(*scene.lifeFill, 0.5f, 0.5f), scene.lifeFill->color},
      {"the world-space wall label's panel", Inside(*scene.worldPanel, 0.08f, 0.5f), scene.worldPanel->color},
  };
  const OverlayDrawList& list = engine.Get<OverlayDrawList>();
  for (int i = 0; i < 4; ++i) {
    probes.push_back(
        {"a gate panel beside its label", Inside(*scene.gatePanels[i], 0.08f, 0.5f), scene.gatePanels[i]->color});
    // The centre of each operation icon is solid in every one of the four shapes.
    int icon = engine.Get<Overlay>().TextureId(scene.gateLabels[i]->spriteSet->Get(i)->texture());
    auto quad =
        std::find_if(list.quads.begin(), list.quads.end(), [&](const OverlayQuad& q) { return q.texture == icon; });
    ASSERT_NE(quad, list.quads.end());
    probes.push_back({"the centre of a gate's icon", {(quad->x0 + quad->x1) / 2, (quad->y0 + quad->y1) / 2}, gateText});
  }
  for (const Probe& probe : probes) {
    Rgb seen = At(probe.where.x, probe.where.y);
    EXPECT_TRUE(Near(seen, Expected(probe.colour))) << probe.what << " at " << probe.where.x << ", " << probe.where.y
                                                    << ": saw " << seen << ", expected " << Expected(probe.colour);
  }
}

// An off-screen surface has no real swap; unless each frame is handed to the driver, the software
// driver keeps every frame's overlay vertex buffers queued, a few hundred kilobytes a frame (about
// 170 MB over these 1000 frames). The bound leaves room for the allocator's slack on a busy machine.
TEST_F(OverlayScreenshotTest, ManyFramesDoNotGrowTheDriversMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory in its quarantine; the other builds measure this";
#endif
  BuildOverlayTestScene(engine);
  for (int frame = 0; frame < 200; ++frame) ASSERT_TRUE(app.RunFrame());
  const long settled = ResidentKilobytes();
  ASSERT_GT(settled, 0);
  for (int frame = 0; frame < 1000; ++frame) ASSERT_TRUE(app.RunFrame());
  EXPECT_LT(ResidentKilobytes() - settled, 64 * 1024) << "resident memory grew from " << settled << " kB";
}

}  // namespace
}  // namespace chimera::testing
