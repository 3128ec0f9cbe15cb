#include <cmath>

#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace chimera::testing {
namespace {

class WorldCanvasTest : public UiFixture {
 protected:
  Camera& camera = MakeCamera();
  // 960 pixels cover 2 tan(30 deg) world units per unit of depth.
  const float pixelsPerWorldUnitAtDepth1 = 960.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad));

  Camera& MakeCamera() {
    GameObject& object = engine.CreateObject("camera");
    // The overlay finds its camera by this tag; taking it away later counts as having no camera.
    object.tag = "MainCamera";
    return object.AddComponent<Camera>();
  }

  /// A 200 x 100 unit world-space canvas (2 x 1 world units) at a position, with a coloured image.
  Canvas& MakeWorldCanvas(const std::string& name, Vector3 position, float red) {
    Canvas& canvas = MakeCanvas(name);
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.transform().SetPosition(position);
    RectTransform& rect = *canvas.gameObject().GetComponent<RectTransform>();
    rect.sizeDelta = {200, 100};
    // The red channel doubles as a mark that tells which canvas a quad came from.
    canvas.gameObject().AddComponent<Image>().color = Color(red, 0, 0, 1);
    return canvas;
  }
};

TEST_F(WorldCanvasTest, AWorldCanvasSitsWhereTheCameraSeesItsNodeAndShrinksWithDepth) {
  Canvas& canvas = MakeWorldCanvas("gate", {1, 0, 10}, 1);
  RectTransform& corner = MakeRect("corner", canvas, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}});
  // About 831 pixels per world unit at depth 1 make 83.1 at depth 10 and 0.83 per canvas unit, so
  // the canvas is about 166 pixels wide.
  const float perUnit = 0.01f * pixelsPerWorldUnitAtDepth1 / 10;  // pixels per canvas unit at depth 10
  const Vector2 centre{270 + 1 * pixelsPerWorldUnitAtDepth1 / 10, 480};
  ExpectRect(canvas.gameObject().GetComponent<RectTransform>()->screenRect(),
             {centre.x - 100 * perUnit, centre.y - 50 * perUnit, 200 * perUnit, 100 * perUnit}, 1e-2f);
  // Pinned by its upper right corner, the 50 x 20 child spans 50 to 100 and 30 to 50 units from
  // the centre.
  ExpectRect(corner.screenRect(), {centre.x + 50 * perUnit, centre.y + 30 * perUnit, 50 * perUnit, 20 * perUnit},
             1e-2f);
  Frame();
  // The corner has no image, so the canvas's own is the one quad.
  ASSERT_EQ(drawList.quads.size(), 1u);
  EXPECT_NEAR(drawList.quads[0].x1 - drawList.quads[0].x0, 200 * perUnit, 1e-2f);

  canvas.transform().SetPosition({1, 0, 20});  // twice as far: half the size, halfway to the centre
  Frame();
  EXPECT_NEAR(drawList.quads[0].x1 - drawList.quads[0].x0, 100 * perUnit, 1e-2f);
  EXPECT_NEAR((drawList.quads[0].x0 + drawList.quads[0].x1) / 2, 270 + pixelsPerWorldUnitAtDepth1 / 20, 1e-2f);
}

TEST_F(WorldCanvasTest, NothingIsDrawnOrHitBehindTheCameraOrWithoutOne) {
  Canvas& canvas = MakeWorldCanvas("gate", {0, 0, -5}, 1);
  Frame();
  EXPECT_TRUE(drawList.quads.empty());
  // The screen's centre, where this canvas would lie if it were in front.
  EXPECT_EQ(overlay.Raycast({270, 480}), nullptr);

  canvas.transform().SetPosition({0, 0, 5});
  Frame();
  EXPECT_EQ(drawList.quads.size(), 1u);
  EXPECT_NE(overlay.Raycast({270, 480}), nullptr);

  camera.gameObject().tag = "Untagged";
  Frame();
  EXPECT_TRUE(drawList.quads.empty());
}

TEST_F(WorldCanvasTest, FartherCanvasesGoFirstAndTheScreenGoesOverThemAll) {
  Canvas& hud = MakeCanvas("hud");
  hud.gameObject().AddComponent<Image>().color = Color(0.5f, 0, 0, 1);
  // Near is created before far, so creation order cannot produce the expected order by accident.
  MakeWorldCanvas("near", {0, 0, 5}, 0.2f);
  MakeWorldCanvas("far", {0, 0, 50}, 0.1f);
  Frame();
  ASSERT_EQ(drawList.quads.size(), 3u);
  EXPECT_EQ(drawList.quads[0].color.r, 0.1f);
  EXPECT_EQ(drawList.quads[1].color.r, 0.2f);
  EXPECT_EQ(drawList.quads[2].color.r, 0.5f);
  hud.sortOrder = -1;  // a sort order still outranks depth
  Frame();
  EXPECT_EQ(drawList.quads[0].color.r, 0.5f);
}

TEST_F(WorldCanvasTest, ACanvasFadesEverythingInItAndAtZeroDrawsNothing) {
  Canvas& sign = MakeWorldCanvas("sign", {0, 0, 5}, 1);
  RectTransform& inner = MakeRect("inner", sign, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  inner.gameObject().AddComponent<Image>().color = Color(0, 1, 0, 0.5f);
  sign.alpha = 0.5f;
  Frame();
  ASSERT_EQ(drawList.quads.size(), 2u);
  EXPECT_FLOAT_EQ(drawList.quads[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(drawList.quads[1].color.a, 0.25f);
  sign.alpha = 0;
  Frame();
  EXPECT_TRUE(drawList.quads.empty());
  EXPECT_EQ(overlay.Raycast({270, 480}), nullptr);
}

/// The alpha each canvas was drawn with this frame, by its image's red.
float DrawnAlpha(const OverlayDrawList& list, float red) {
  for (const OverlayQuad& quad : list.quads) {
    if (quad.color.r == red) return quad.color.a;
  }
  return 0;
}

TEST_F(WorldCanvasTest, AFartherDeclutteringCanvasGivesWayToANearerOneItWouldCover) {
  Canvas& nearSign = MakeWorldCanvas("near", {0, 0, 5}, 0.2f);
  Canvas& farSign = MakeWorldCanvas("far", {0.3f, 0.2f, 15}, 0.1f);
  Canvas& aside = MakeWorldCanvas("aside", {2.05f, 0, 5}, 0.3f);  // side by side with the near one
  MakeWorldCanvas("plain", {0, 0, 30}, 0.4f);                     // takes no part
  for (Canvas* sign : {&nearSign, &farSign, &aside}) sign->declutter = true;
  Frame();
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.2f), 1);
  EXPECT_LT(DrawnAlpha(drawList, 0.1f), 1);
  // Gone within the fade time, while the near one, its neighbour and the plain one stay.
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.1f), 0);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.2f), 1);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.3f), 1);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.4f), 1);
  // Once clear of it, it comes back; the plain one never gives way.
  farSign.transform().SetPosition({0, 4, 15});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.1f), 1);
  // The same pair the other way round: the one that came nearer keeps its place.
  farSign.transform().SetPosition({0, 0, 4});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.1f), 1);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.2f), 0);
  // Faded out by its owner, a sign still keeps the farther ones off its place.
  farSign.alpha = 0;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.1f), 0);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.2f), 0);
  EXPECT_FLOAT_EQ(DrawnAlpha(drawList, 0.4f), 1);
}

}  // namespace
}  // namespace chimera::testing
