/*
 * Checks how canvases scale to the window and how anchored rectangles resolve to canvas units and
 * pixels. A rectangle is laid out from its parent's rectangle, its anchors, pivot, position and
 * size; the scales of its own node and its ancestors are applied next, and the canvas scale turns
 * the result into pixels. The tests follow that path forwards through canvasRect and screenRect,
 * and backwards from a screen point to a local one.
 */
#include "UiFixture.h"

namespace chimera::testing {
namespace {

TEST(CanvasScaleTest, TheWholeReferenceFitsOnTallAndWideWindows) {
  struct Case {
    int width, height;
    float scale;
  };
  // The scale is the smaller of width / 1080 and height / 1920. For 1200 x 1600 these are 1.11 and
  // 0.83, so the height decides.
  const Case cases[] = {
      {540, 960, 0.5f},                 // the reference's own shape
      {1080, 2400, 1.0f},               // taller: the width decides
      {1200, 1600, 1600.0f / 1920.0f},  // wider: the height decides
      {1920, 1080, 1080.0f / 1920.0f},  // landscape desktop window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1080, 1920}, c.width, c.height), c.scale);
  }
  // A collapsed window or a broken reference still give a usable, finite scale.
  EXPECT_GT(Canvas::ScaleFor({1080, 1920}, 0, 0), 0.0f);
  // An unusable reference gives the same result as 1080 x 1920 does for this window.
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({0, -5}, 540, 960), 0.5f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchoredRectanglesAtTwoWindowSizes) {
  Canvas& canvas = MakeCanvas();
  struct Case {
    const char* name;
    Layout layout;
    Rect portrait;  // canvas units at 540 x 960 (canvas 1080 x 1920)
    Rect wide;      // canvas units at 1200 x 1600 (canvas 1440 x 1920)
  };
  // Worked through for the bar along the top in portrait: the width is 1080 - 100 = 980 and x is
  // 540 - 490 = 50; the pivot at the top edge puts the top at 1920 - 30 = 1890, and y is 80 lower,
  // at 1810.
  const Case cases[] = {
      {"stretched with a margin",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {20, 20, 1040, 1880},
       {20, 20, 1400, 1880}},
      {"top-right corner, pivot in the corner",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}},
       {870, 1810, 200, 100},
       {1230, 1810, 200, 100}},
      {"bottom-left corner, centred pivot",
       {{0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 60}, {200, 100}},
       {50, 10, 200, 100},
       {50, 10, 200, 100}},
      {"centre, pivot at the bottom",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 100}, {300, 50}},
       {390, 1060, 300, 50},
       {570, 1060, 300, 50}},
      {"bar stretched along the top",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-100, 80}},
       {50, 1810, 980, 80},
       {50, 1810, 1340, 80}},
  };
  std::vector<RectTransform*> rects;
  for (const Case& c : cases) rects.push_back(&MakeRect(c.name, canvas, c.layout));

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectRect(rects[i]->canvasRect(), cases[i].portrait);
    const Rect& p = cases[i].portrait;
    ExpectRect(rects[i]->screenRect(), {p.x * 0.5f, p.y * 0.5f, p.width * 0.5f, p.height * 0.5f});
  }
  // The size changes without a frame being run, so the rectangles must be worked out from the
  // current window when asked for. The canvas becomes 1200 / 0.8333 = 1440 units wide and stays
  // 1920 high.
  screen.width = 1200;
  screen.height = 1600;
  const float scale = 1600.0f / 1920.0f;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectRect(rects[i]->canvasRect(), cases[i].wide);
    const Rect& w = cases[i].wide;
    // The scale 0.8333 has no exact float value, hence the wider tolerance than for the scale of
    // 0.5.
    ExpectRect(rects[i]->screenRect(), {w.x * scale, w.y * scale, w.width * scale, w.height * scale}, 1e-2f);
  }
}

TEST_F(LayoutTest, ChildrenAnchorToTheirParentAndScaleAboutItsPivot) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect("panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 200}, {400, 300}});
  RectTransform& inner = MakeRect("inner", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
  RectTransform& dot = MakeRect("dot", inner, {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  // Panel: pivot at its lower-left corner, placed 100, 200 from the canvas centre (540, 960).
  ExpectRect(panel.canvasRect(), {640, 1160, 400, 300});
  // A size of -20 against stretched anchors leaves a margin of 10 on each side: 640 + 10 and 400 -
  // 20.
  ExpectRect(inner.canvasRect(), {650, 1170, 380, 280});
  // Anchored to the lower-right corner of its parent at 1030, 1170, and centred there, so it
  // starts 5 units to the left and below.
  ExpectRect(dot.canvasRect(), {1025, 1165, 10, 10});
  // The local rectangle is measured from its own pivot, here the centre, so it starts at minus
  // half its size.
  ExpectRect(inner.rect(), {-190, -140, 380, 280});

  // Doubling the panel's node scales it and everything in it about the panel's pivot.
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectRect(panel.canvasRect(), {640, 1160, 800, 600});
  // The dot started 385, 5 from the panel's pivot; both that offset and its size double.
  ExpectRect(dot.canvasRect(), {640 + 2 * 385, 1160 + 2 * 5, 20, 20});
  EXPECT_EQ(inner.rect(), (Rect{-190, -140, 380, 280}));  // local units are unchanged
}

TEST_F(LayoutTest, ScreenPointsRoundTripThroughLocalPoints) {
  Canvas& canvas = MakeCanvas();
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  RectTransform& panel = MakeRect("panel", canvas, {{0.2f, 0.3f}, {0.6f, 0.5f}, {0.25f, 0.75f}, {33, -12}, {10, 40}});
  // Unequal scales on the two axes would expose a conversion that mixes them up or applies a
  // single factor.
  panel.transform().SetLocalScale({1.5f, 0.5f, 1});
  RectTransform& child = MakeRect("child", panel, {{1, 1}, {1, 1}, {0, 0}, {-7, 3}, {50, 20}});

  const Vector2 points[] = {{0, 0}, {270, 480}, {13.25f, 901.5f}, {539, 1}};
  for (RectTransform* rect : {&root, &panel, &child}) {
    for (Vector2 p : points) {
      Vector2 local;
      ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rect, p, local));
      Vector2 back = rect->frame().LocalToScreen(local);
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
  }
  // The canvas's local space is centred and in canvas units.
  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(root, {0, 0}, local));
  // The origin is the canvas centre, so the window's lower-left pixel lies half of 1080 and half
  // of 1920 away from it.
  EXPECT_EQ(local, (Vector2{-540, -960}));
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(root, {270, 480}, local));
  EXPECT_EQ(local, (Vector2{0, 0}));

  // A rectangle squashed flat has no local point.
  panel.transform().SetLocalScale({0, 1, 1});
  // The child's own scale is sound, but its parent's zero width makes the combined mapping
  // impossible to invert. The call reports this by returning false, and the containment test then
  // answers no.
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(child, {10, 10}, local));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(child, {10, 10}));
}

TEST_F(LayoutTest, ALocalPointOfTheCanvasPlacesACentredIconUnderTheScreenPoint) {
  // The tutorial hand's conversion: a screen point made a canvas-local point, then used as the
  // anchored position of an icon anchored at the canvas centre.
  Canvas& canvas = MakeCanvas();
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  RectTransform& icon = MakeRect("hand", canvas, {});
  for (Vector2 size : {Vector2{540, 960}, Vector2{1200, 1600}}) {
    screen.width = static_cast<int>(size.x);
    screen.height = static_cast<int>(size.y);
    Vector2 target{123, 456};
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(root, target, local));
    // At 540 x 960 the target is 147 pixels left of the centre and 24 below it, which at scale 0.5
    // gives the position -294, -48.
    icon.SetAnchoredPosition(local);
    Vector2 centre = icon.screenRect().center();
    EXPECT_NEAR(centre.x, target.x, 1e-3f);
    EXPECT_NEAR(centre.y, target.y, 1e-3f);
  }
}

TEST_F(LayoutTest, ContainmentFollowsTheRectangle) {
  Canvas& canvas = MakeCanvas();
  RectTransform& box = MakeRect("box", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}});
  // In pixels at scale 0.5: x 50..150, y 100..150.
  struct Case {
    Vector2 point;
    bool inside;
  };
  // Points exactly on an edge or corner count as inside; half a pixel beyond is already outside.
  const Case cases[] = {
      {{100, 125}, true}, {{50, 100}, true}, {{150, 150}, true}, {{49.5f, 125}, false}, {{100, 151}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(RectTransform::RectangleContainsScreenPoint(box, c.point), c.inside) << c.point.x << ", " << c.point.y;
}

}  // namespace
}  // namespace chimera::testing
