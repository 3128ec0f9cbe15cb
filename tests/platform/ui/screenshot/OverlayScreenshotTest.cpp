#include <algorithm>
#include <cstdlib>
#include <ostream>

#include <gtest/gtest.h>

#include "OverlayTestScene.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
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

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Expected(const Color& c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

class OverlayScreenshotTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  Engine engine;
  Application app{engine};
  std::vector<uint8_t> pixels;

  void SetUp() override {
    engine.EmplaceService<Input>();
    ApplicationOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    // Set to write the picture, e.g. to docs/overlay-test.png.
    if (const char* path = std::getenv("CHIMERA_OVERLAY_SCREENSHOT")) options.screenshots[1] = path;
    std::string error;
    ASSERT_TRUE(app.Open(options, error)) << error;
    if (!app.usesGl()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
    engine.EmplaceService<Overlay>();
  }

  Rgb At(Vector2 p) const {
    int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1), y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
    const uint8_t* c = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return {c[0], c[1], c[2]};
  }
  /// The point at fractions (fx, fy) of a component's rectangle on the screen.
  static Vector2 Inside(const Component& component, float fx, float fy) {
    Rect r = component.gameObject().GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width * fx, r.y + r.height * fy};
  }
};

TEST_F(OverlayScreenshotTest, TheOverlayIsDrawnOverTheSceneAsItsDrawListSays) {
  OverlayTestScene scene = BuildOverlayTestScene(engine);
  engine.Frame(1.0f / 60.0f);
  int width = 0, height = 0;
  ASSERT_TRUE(engine.Get<Graphics>().ReadPixels(pixels, width, height));
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);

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
    Rgb seen = At(probe.where);
    EXPECT_TRUE(Near(seen, Expected(probe.colour))) << probe.what << " at " << probe.where.x << ", " << probe.where.y
                                                    << ": saw " << seen << ", expected " << Expected(probe.colour);
  }
}

}  // namespace
}  // namespace chimera::testing
