/*
 * Checks how images and sliders bound their values and how images and sprites turn into quads and
 * texels. Setters clamp at once, whereas values written straight into the fields are clamped when
 * the object wakes. A slider passes its normalised value on to the anchors of its fill and handle,
 * and an image cuts its quads to its fill amount. Expected quads are in pixels, at half a pixel to
 * the canvas unit.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace chimera::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ImageSliderTest : public UiFixture {
 protected:
  Canvas& canvas = MakeCanvas();

  /// Writes a field as the scene loader does: straight into the member, past any setter.
  template <class T, class V>
  static void WriteField(T& object, const char* field, V value) {
    // V has to be the field's exact type, as the address is cast without a check: callers pass
    // 150.0f, since a plain 150 would make V an int.
    const FieldInfo* info = TypeOf<T>().FindField(field);
    // A failed assertion returns from this helper only, not from the test that called it.
    ASSERT_NE(info, nullptr) << field;
    *static_cast<V*>(info->address(static_cast<Object*>(&object))) = value;
  }
};

TEST_F(ImageSliderTest, FillAmountIsClampedOnEveryWrite) {
  Image& image = MakeRect("bar", canvas, {}).gameObject().AddComponent<Image>();
  struct Case {
    float written, read;
  };
  // The last row matters beyond the loop: 0.999 is the value that NaN must leave in place.
  const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.7f, 1}, {kInfinity, 1}, {-kInfinity, 0}, {0.999f, 0.999f}};
  for (const Case& c : cases) {
    image.SetFillAmount(c.written);
    EXPECT_EQ(image.fillAmount(), c.read) << "wrote " << c.written;
  }
  LogCapture log(engine.log());
  image.SetFillAmount(kNaN);
  EXPECT_EQ(image.fillAmount(), 0.999f);  // the last good value is kept
  EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(ImageSliderTest, SliderValueIsClampedIntoItsRangeAndMovesItsFill) {
  RectTransform& slider = MakeRect("meter", canvas, {});
  RectTransform& fill = MakeRect("fill", slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The handle keeps its 20 units of width because both its horizontal anchors move together; the
  // fill moves only its right anchor and so stretches.
  RectTransform& handle = MakeRect("handle", slider, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
  Slider& meter = slider.gameObject().AddComponent<Slider>();
  meter.minValue = 10;
  meter.maxValue = 20;
  meter.fillRect = &fill;
  meter.handleRect = &handle;
  int changes = 0;
  meter.onValueChanged.AddListener([&](Object*) { ++changes; });

  struct Case {
    float written, read, normalised;
  };
  // Each row ends on a value different from the one before, so the five writes raise five events.
  // As an example of the fraction, (12.5 - 10) / (20 - 10) = 0.25.
  const Case cases[] = {{15, 15, 0.5f}, {25, 20, 1}, {5, 10, 0}, {12.5f, 12.5f, 0.25f}, {-kInfinity, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    meter.SetValue(c.written);
    EXPECT_EQ(meter.value(), c.read);
    EXPECT_FLOAT_EQ(meter.normalizedValue(), c.normalised);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, c.normalised);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, c.normalised);
    EXPECT_FLOAT_EQ(handle.anchorMax.x, c.normalised);
  }
  EXPECT_EQ(changes, 5);
  meter.SetValue(10);  // unchanged: no event
  EXPECT_EQ(changes, 5);

  // A range written upside down still bounds the value; an empty range shows an empty fill.
  meter.minValue = 1;
  meter.maxValue = 0;
  // With the bounds swapped the larger one is still the upper limit, so 3 becomes 1.
  meter.SetValue(3);
  EXPECT_EQ(meter.value(), 1);
  meter.minValue = meter.maxValue = 4;
  meter.SetValue(9);
  EXPECT_EQ(meter.value(), 4);
  // The range has no width to divide by, so the fraction is defined as 0.
  EXPECT_EQ(meter.normalizedValue(), 0);

  LogCapture log(engine.log());
  meter.SetValue(kNaN);
  EXPECT_EQ(meter.value(), 4);
  EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(ImageSliderTest, ValuesWrittenByDataAreClampedWhenTheObjectWakes) {
  GameObject& object = MakeRect("meter", canvas, {}).gameObject();
  // Deactivated before the components are added, so that they wake only once the fields below have
  // been written.
  object.SetActive(false);
  RectTransform& fill = MakeRect("fill", *object.GetComponent<RectTransform>(), {});
  Slider& meter = object.AddComponent<Slider>();
  Image& bar = object.AddComponent<Image>();
  meter.minValue = 0;
  meter.maxValue = 100;
  meter.fillRect = &fill;
  WriteField(meter, "value", 150.0f);
  WriteField(bar, "fillAmount", -2.0f);
  // Waking clamps 150 to 100 and -2 to 0, and also brings the fill up to date though no setter was
  // called.
  object.SetActive(true);
  EXPECT_EQ(meter.value(), 100);
  EXPECT_EQ(fill.anchorMax.x, 1);
  EXPECT_EQ(bar.fillAmount(), 0);
}

TEST_F(ImageSliderTest, AFilledBarDrawsOnlyItsFraction) {
  // 400 x 40 canvas units at the lower-left corner: 200 x 20 pixels.
  Image& bar = MakeRect("bar", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 40}}).gameObject().AddComponent<Image>();
  bar.color = Color::Green();
  struct Case {
    FillMethod method;
    float amount;
    size_t quads;
    float x1, y1;
  };
  const Case cases[] = {
      {FillMethod::None, 0.3f, 1, 200, 20},  // no fill method: the amount does not matter
      {FillMethod::Horizontal, 0.3f, 1, 60, 20},
      {FillMethod::Vertical, 0.25f, 1, 200, 5},
      {FillMethod::Horizontal, 0, 0, 0, 0},
  };
  // A fraction of 0.3 of 200 pixels gives 60 across, and 0.25 of 20 gives 5 upwards; an amount of
  // 0 emits no quad at all, so there is none to inspect.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    bar.fillMethod = c.method;
    bar.SetFillAmount(c.amount);
    Frame();
    ASSERT_EQ(drawList.quads.size(), c.quads);
    if (c.quads == 0) continue;
    const OverlayQuad& q = drawList.quads[0];
    EXPECT_FLOAT_EQ(q.x0, 0);
    EXPECT_FLOAT_EQ(q.y0, 0);
    EXPECT_FLOAT_EQ(q.x1, c.x1);
    EXPECT_FLOAT_EQ(q.y1, c.y1);
    EXPECT_EQ(q.texture, 0);
    EXPECT_EQ(q.color, Color::Green());
  }
}

TEST_F(ImageSliderTest, ARoundedPanelKeepsItsCornersAndAFillCutsThroughTheSlices) {
  auto owned = std::make_unique<Sprite>();
  owned->cornerRadius = 32;  // texels; at 2 texels per unit a 16-unit border, 8 pixels on screen
  // Ownership moves to the engine, which leaves the local pointer null; the sprite is reached
  // through the returned reference from here on.
  Sprite& rounded = static_cast<Sprite&>(engine.AdoptAsset("ui/rounded", std::move(owned)));
  Image& panel =
      MakeRect("panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100}}).gameObject().AddComponent<Image>();
  panel.sprite = &rounded;
  Frame();
  // Three columns by three rows, emitted row by row: index 0 is a corner and index 4 the middle.
  ASSERT_EQ(drawList.quads.size(), 9u);
  const OverlayQuad& corner = drawList.quads[0];
  EXPECT_FLOAT_EQ(corner.x1 - corner.x0, 8);
  EXPECT_FLOAT_EQ(corner.y1 - corner.y0, 8);
  // The 32-texel corner is a quarter of the texture's width, so the texture is 128 texels wide.
  EXPECT_FLOAT_EQ(corner.u1, 0.25f);
  EXPECT_FLOAT_EQ(corner.v1, 0.25f);
  const OverlayQuad& middle = drawList.quads[4];
  EXPECT_FLOAT_EQ(middle.x0, 8);
  EXPECT_FLOAT_EQ(middle.x1, 192);
  EXPECT_FLOAT_EQ(middle.u0, 0.25f);
  EXPECT_FLOAT_EQ(middle.u1, 0.75f);
  EXPECT_EQ(drawList.FindTexture(middle.texture), rounded.texture().get());

  // Half filled: the right-hand column is gone and the middle column stops halfway, its
  // texture coordinates cut in proportion.
  panel.fillMethod = FillMethod::Horizontal;
  panel.SetFillAmount(0.5f);
  Frame();
  // Two columns remain in each of the three rows, and index 1 is the middle column of the first
  // row.
  ASSERT_EQ(drawList.quads.size(), 6u);
  float right = 0;
  for (const OverlayQuad& q : drawList.quads) right = std::max(right, q.x1);
  EXPECT_FLOAT_EQ(right, 100);
  const OverlayQuad& cut = drawList.quads[1];
  EXPECT_FLOAT_EQ(cut.x0, 8);
  EXPECT_FLOAT_EQ(cut.x1, 100);
  // The middle column runs from 8 to 192, and the cut at 100 keeps 92 of its 184 pixels, so the
  // coordinate ends halfway between 0.25 and 0.75, at 0.5.
  EXPECT_FLOAT_EQ(cut.u1, 0.25f + 0.5f * (92.0f / 184.0f));

  // A rectangle smaller than two borders shrinks its corners alike.
  panel.fillMethod = FillMethod::None;
  // Twenty units are 10 pixels, less than two corners of 8, so each gets 5. The texture coordinate
  // shrinks by the same 5 / 8, which crops the corner instead of squeezing it.
  panel.gameObject().GetComponent<RectTransform>()->sizeDelta = {20, 100};
  Frame();
  EXPECT_FLOAT_EQ(drawList.quads[0].x1 - drawList.quads[0].x0, 5);
  EXPECT_FLOAT_EQ(drawList.quads[0].u1, 0.25f * 5 / 8);
}

TEST_F(ImageSliderTest, SpriteShapesAreDrawnAndBadValuesAreReportedAndBounded) {
  Sprite plus;
  plus.shape = SpriteShape::Plus;
  plus.size = 64;
  const OverlayTexture& t = *plus.texture();
  ASSERT_EQ(t.width, 64);
  ASSERT_EQ(t.format, TexelFormat::Alpha);
  ASSERT_EQ(t.texels.size(), 64u * 64u);
  // Texels are stored row by row, one byte each.
  auto alpha = [&](int x, int y) { return t.texels[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)]; };
  EXPECT_EQ(alpha(32, 32), 255);  // the crossing
  EXPECT_EQ(alpha(32, 16), 255);  // the vertical arm
  EXPECT_EQ(alpha(16, 32), 255);  // the horizontal arm
  EXPECT_EQ(alpha(10, 10), 0);    // between the arms
  EXPECT_EQ(alpha(1, 32), 0);     // the margin

  Sprite minus;
  minus.shape = SpriteShape::Minus;
  minus.size = 64;
  // This is the texel at x 32, y 16, which was solid in the plus.
  EXPECT_EQ(minus.texture()->texels[16 * 64 + 32], 0);  // no vertical arm

  Sprite broken;
  broken.name = "broken";
  broken.size = 4000;
  broken.cornerRadius = -3;
  broken.pixelsPerUnit = 0;
  LogCapture log(engine.log());
  broken.OnLoaded(engine);
  // One warning for each of the three bad fields.
  EXPECT_EQ(log.Warnings(), 3);
  EXPECT_TRUE(log.Contains("size 4000 is outside 8 to 1024; 1024 is used"));
  EXPECT_EQ(broken.texture()->width, 1024);
  EXPECT_EQ(broken.border(), 0);
}

}  // namespace
}  // namespace chimera::testing
