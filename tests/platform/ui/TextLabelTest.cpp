/*
 * Checks how a text label turns its string, including inline sprite tags, into overlay quads. Each
 * test changes the shared label, runs a frame and reads the draw list, whose quads come in drawing
 * order. Glyph quads are recognised by the texture of the 36-pixel atlas, icon quads by the
 * texture of their sprite. Layout is often measured with icons instead of letters, because an icon
 * fills the line box exactly while a glyph's quad depends on its shape.
 */
#include <algorithm>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {
namespace {

class TextLabelTest : public UiFixture {
 protected:
  Canvas& canvas = MakeCanvas();
  // Must stay declared before label: members are initialised in order of declaration, and
  // MakeLabel stores the address of icons.
  SpriteSet& icons = MakeOperationIcons();
  // 600 x 300 canvas units in the middle of the canvas: pixels 120..420 by 405..555.
  RectTransform& rect = MakeRect("label", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}});
  TextLabel& label = MakeLabel(rect);

  // The position in the list is the number used in a sprite tag: 0 is minus, 1 plus, 2 multiply
  // and 3 divide. Tests rely on this order.
  SpriteSet& MakeOperationIcons() {
    auto set = std::make_unique<SpriteSet>();
    set->name = "operations";
    for (SpriteShape shape : {SpriteShape::Minus, SpriteShape::Plus, SpriteShape::Multiply, SpriteShape::Divide}) {
      auto sprite = std::make_unique<Sprite>();
      sprite->shape = shape;
      sprite->size = 32;
      std::string path = "ui/icon" + std::to_string(static_cast<int>(shape));
      // The engine takes over the sprite first, and the set is then given the address of the
      // adopted one, so the set must not outlive the engine's assets.
      set->sprites.emplace_back(&static_cast<Sprite&>(engine.AdoptAsset(path, std::move(sprite))));
    }
    return static_cast<SpriteSet&>(engine.AdoptAsset("ui/operations", std::move(set)));
  }

  TextLabel& MakeLabel(RectTransform& where) {
    TextLabel& made = where.gameObject().AddComponent<TextLabel>();
    made.fontSize = 72;  // 36 pixels at the portrait window's scale of 0.5
    made.spriteSet = &icons;
    return made;
  }

  // The atlas for a 72-unit font at scale 0.5. A test that changes the font size or the window
  // must ask the overlay for the other size itself.
  const GlyphAtlas& Atlas() { return *overlay.Atlas(36); }
  int GlyphTexture() { return overlay.TextureId(Atlas().texture); }
  int IconTexture(int index) { return overlay.TextureId(icons.Get(index)->texture()); }
};

TEST_F(TextLabelTest, ASpriteTagDrawsItsIconBeforeTheText) {
  label.SetText("<sprite=2>3");
  EXPECT_EQ(label.text(), "<sprite=2>3");
  Frame();
  ASSERT_EQ(drawList.quads.size(), 2u);
  const OverlayQuad& icon = drawList.quads[0];
  const OverlayQuad& digit = drawList.quads[1];
  EXPECT_EQ(icon.texture, IconTexture(2));
  EXPECT_EQ(drawList.FindTexture(icon.texture), icons.Get(2)->texture().get());
  // The icon shows its whole texture, so its coordinates run from 0 to 1 both ways, unlike a
  // glyph's, which cut a piece out of the atlas.
  EXPECT_EQ((std::array{icon.u0, icon.v0, icon.u1, icon.v1}), (std::array{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(digit.texture, GlyphTexture());
  EXPECT_NE(digit.texture, icon.texture);
  // The icon is a square as tall as the line box, and the digit follows it on the same line.
  const float side = Atlas().ascent - Atlas().descent;
  EXPECT_FLOAT_EQ(icon.x1 - icon.x0, side);
  EXPECT_FLOAT_EQ(icon.y1 - icon.y0, side);
  EXPECT_GE(digit.x0, icon.x1);
  // A gap of up to a fifth of the line box is allowed, since a glyph's quad may start a little to
  // the right of where its advance begins.
  EXPECT_LT(digit.x0, icon.x1 + 0.2f * side);
  // The line box reaches from descent to ascent, so the icon must stick out below and above the
  // digit.
  EXPECT_LT(icon.y0, digit.y0);
  EXPECT_GT(icon.y1, digit.y1);
}

TEST_F(TextLabelTest, IconsSitBetweenTheGlyphsInReadingOrder) {
  label.SetText("1<sprite=0>2<sprite=1>4<sprite=3>");
  Frame();
  ASSERT_EQ(drawList.quads.size(), 6u);
  const int expected[] = {GlyphTexture(), IconTexture(0), GlyphTexture(),
                          IconTexture(1), GlyphTexture(), IconTexture(3)};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawList.quads[i].texture, expected[i]);
    if (i > 0) {
      EXPECT_GE(drawList.quads[i].x0, drawList.quads[i - 1].x1);
    }
  }
  // Each icon starts where the advance of the glyph before it ends.
  const float oneAdvance = Atlas().Find(U'1').advance;
  const float line = Atlas().ascent - Atlas().descent;
  // From the first icon to the second lie one icon's width and the advance of the 2 between them.
  EXPECT_NEAR(drawList.quads[3].x0 - drawList.quads[1].x0, line + Atlas().Find(U'2').advance, 1.0f);
  // The quad of the 1 starts at the glyph's own x0 to the right of the pen, so the distance to the
  // icon is the advance less that offset.
  EXPECT_NEAR(drawList.quads[1].x0 - drawList.quads[0].x0, oneAdvance - Atlas().Find(U'1').x0, 1.0f);
}

TEST_F(TextLabelTest, AlignmentPinsTheLineBoxToTheRectangle) {
  // Icons fill the line box exactly, which makes the text block's edges measurable.
  label.SetText("<sprite=1><sprite=1>");
  const Rect r = rect.screenRect();
  const float side = Atlas().ascent - Atlas().descent;
  struct Case {
    TextAlignment alignment;
    float left, bottom;
  };
  // Two icons make a block 2 * side wide and side high. In the rectangle of 120..420 by 405..555
  // pixels, MiddleCenter puts its left edge at 270 - side and its bottom at 480 - side / 2. As y
  // grows upward, the top cases subtract the height from yMax.
  const Case cases[] = {
      {TextAlignment::TopLeft, r.x, r.yMax() - side},
      {TextAlignment::TopCenter, r.center().x - side, r.yMax() - side},
      {TextAlignment::TopRight, r.xMax() - 2 * side, r.yMax() - side},
      {TextAlignment::MiddleLeft, r.x, r.center().y - side / 2},
      {TextAlignment::MiddleCenter, r.center().x - side, r.center().y - side / 2},
      {TextAlignment::MiddleRight, r.xMax() - 2 * side, r.center().y - side / 2},
      {TextAlignment::BottomLeft, r.x, r.y},
      {TextAlignment::BottomCenter, r.center().x - side, r.y},
      {TextAlignment::BottomRight, r.xMax() - 2 * side, r.y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    label.alignment = c.alignment;
    Frame();
    ASSERT_EQ(drawList.quads.size(), 2u);
    EXPECT_NEAR(drawList.quads[0].x0, c.left, 1.0f);
    EXPECT_NEAR(drawList.quads[0].y0, c.bottom, 1.0f);
    // The right edge of the second icon shows that the two touch without a gap, whichever edge the
    // block is pinned to.
    EXPECT_NEAR(drawList.quads[1].x1, c.left + 2 * side, 1.0f);
  }
}

TEST_F(TextLabelTest, AnOutlineRimsTheTextUnderItAndFadesWithIt) {
  label.SetText("<sprite=1>");
  Frame();
  ASSERT_EQ(drawList.quads.size(), 1u);  // no rim without a colour
  // A copy and not a reference, because the next frame fills the list anew.
  const OverlayQuad bare = drawList.quads[0];

  label.outlineColor = Color(0.1f, 0, 0.2f, 0.8f);
  label.outlineWidth = 8;  // 4 pixels at the window's scale
  label.color.a = 0.5f;
  Frame();
  ASSERT_GT(drawList.quads.size(), 8u);
  // The text comes last so that it lies on top, and the quads before it are copies of it in the
  // outline colour.
  const OverlayQuad& text = drawList.quads.back();
  EXPECT_EQ(text.x0, bare.x0);
  EXPECT_EQ(text.color, Color(1, 1, 1, 0.5f));
  float left = text.x0, right = text.x1, bottom = text.y0, top = text.y1;
  for (size_t i = 0; i + 1 < drawList.quads.size(); ++i) {
    const OverlayQuad& copy = drawList.quads[i];
    // The outline's alpha is multiplied by the text's: 0.8 * 0.5 = 0.4.
    EXPECT_EQ(copy.color, Color(0.1f, 0, 0.2f, 0.4f)) << i;
    EXPECT_EQ(copy.texture, text.texture) << i;
    left = std::min(left, copy.x0), right = std::max(right, copy.x1);
    bottom = std::min(bottom, copy.y0), top = std::max(top, copy.y1);
  }
  // The rim reaches its width out on every side.
  EXPECT_FLOAT_EQ(text.x0 - left, 4);
  EXPECT_FLOAT_EQ(right - text.x1, 4);
  EXPECT_FLOAT_EQ(text.y0 - bottom, 4);
  EXPECT_FLOAT_EQ(top - text.y1, 4);
}

// A block that sticks out is moved fully in while its place is near the edge, and less the farther
// away that place lies. On the right the shift is 2 * half with the middle at 540 + half, one half
// at 540 + 2 * half, and nothing at 540 + 3 * half.
TEST_F(TextLabelTest, TextKeptOnTheScreenMovesInUntilItsPlaceIsOutOfView) {
  label.SetText("<sprite=1><sprite=1>");
  const float half = Atlas().ascent - Atlas().descent;  // two icons: the block is two sides wide
  struct Case {
    float middle;  // where the block's middle lies, in pixels across the 540-pixel screen
    bool kept;
    float drawnMiddle;
  };
  const Case cases[] = {
      {400, true, 400},                        // inside: left alone
      {530, true, 540 - half},                 // sticking out on the right: all the way in
      {540 + half, true, 540 - half},          // its middle half a block out: still all the way in
      {540 + 2 * half, true, 540 + half},      // farther out: half in
      {540 + 3 * half, true, 540 + 3 * half},  // a block and a half out: goes with its place
      {-half, true, half},                     // the left edge alike
      {10, true, half},
      {530, false, 530},  // not kept: cut by the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middle);
    label.keepOnScreen = c.kept;
    // The rectangle is anchored at the screen's middle, pixel 270, and two canvas units make one
    // pixel: a middle of 400 needs a position of (400 - 270) * 2 = 260.
    rect.SetAnchoredPosition({(c.middle - 270) * 2, 0});
    Frame();
    ASSERT_EQ(drawList.quads.size(), 2u);
    EXPECT_NEAR((drawList.quads[0].x0 + drawList.quads[1].x1) / 2, c.drawnMiddle, 1.0f);
  }
}

TEST_F(TextLabelTest, LinesBreakAtNewlines) {
  label.alignment = TextAlignment::TopLeft;
  label.SetText("<sprite=0>\n<sprite=0>");
  Frame();
  ASSERT_EQ(drawList.quads.size(), 2u);
  EXPECT_FLOAT_EQ(drawList.quads[0].x0, drawList.quads[1].x0);
  // The first line is the upper one, so its y0 is larger. Lines are spaced by the font's line
  // height, not by the height of the icons.
  EXPECT_NEAR(drawList.quads[0].y0 - drawList.quads[1].y0, Atlas().lineHeight(), 1e-3f);
}

// A tag needs the exact lower-case name, a number and the closing bracket. If one of them is
// missing, the characters are drawn one by one, with none swallowed.
TEST_F(TextLabelTest, TextThatIsNotAWellFormedTagIsDrawnAsItStands) {
  const char* texts[] = {"<sprite=x>", "<sprite=2", "<sprite>", "<sprite=>9", "<Sprite=1>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    label.SetText(text);
    Frame();
    // The texts hold only ASCII characters and no spaces, so each byte gives one quad: ten for the
    // first text.
    size_t visible = std::string(text).size();
    EXPECT_EQ(drawList.quads.size(), visible);
    for (const OverlayQuad& q : drawList.quads) EXPECT_EQ(q.texture, GlyphTexture());
  }
}

TEST_F(TextLabelTest, Utf8OutsideTheAtlasAndBrokenBytesShowAsQuestionMarks) {
  const Glyph& question = Atlas().Find(U'?');
  const Glyph& eAcute = Atlas().Find(U'\u00e9');
  struct Case {
    const char* text;
    std::vector<const Glyph*> glyphs;
  };
  // A complete character that the atlas lacks gives one question mark, but a broken sequence gives
  // one for each bad byte: two for the euro sign cut to two bytes. After a lone lead byte, reading
  // resumes at the next byte, so the bracket survives.
  const Case cases[] = {
      {"\xC3\xA9", {&eAcute}},                      // Latin-1: in the atlas
      {"\xE2\x82\xAC", {&question}},                // the euro sign: not in it
      {"\xE2\x82", {&question, &question}},         // cut short
      {"\xC3(", {&question, &Atlas().Find(U'(')}},  // a lead byte without its follower
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label.SetText(c.text);
    Frame();
    ASSERT_EQ(drawList.quads.size(), c.glyphs.size());
    // The left texture coordinate tells which glyph of the atlas a quad was cut from.
    for (size_t i = 0; i < c.glyphs.size(); ++i) EXPECT_EQ(drawList.quads[i].u0, c.glyphs[i]->u0) << i;
  }
}

TEST_F(TextLabelTest, AnIconTheSetLacksIsReportedOnceAndLeftOut) {
  LogCapture log(engine.log());
  label.SetText("<sprite=7>5");
  Frame();
  // The second frame draws the same text again, yet the count below stays at one warning.
  Frame();
  ASSERT_EQ(drawList.quads.size(), 1u);
  EXPECT_EQ(drawList.quads[0].texture, GlyphTexture());
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_TRUE(
      log.Contains("Text label 'canvas/label': <sprite=7> is not drawn: its sprite set 'operations' has no icon 7"));

  // Having no set at all is a different complaint from lacking an icon, and it is reported
  // although the label has already warned once.
  label.spriteSet = nullptr;
  label.SetText("<sprite=1>");
  Frame();
  EXPECT_TRUE(drawList.quads.empty());
  EXPECT_TRUE(log.Contains("it has no sprite set"));
}

TEST_F(TextLabelTest, AFontSizeThatCannotBeDrawnIsReportedWhenTheLabelIsCreated) {
  LogCapture log(engine.log());
  // Switched off so that whatever is drawn or reported here comes from the broken label.
  label.SetEnabled(false);
  RectTransform& where = MakeRect("broken", canvas, {});
  where.gameObject().SetActive(false);
  // Added and filled in while its object is inactive, so the bad font size is already in place
  // when the object is activated.
  TextLabel& broken = where.gameObject().AddComponent<TextLabel>();
  broken.fontSize = -5;
  broken.SetText("A");
  where.gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(log.Contains("Text label 'canvas/broken': font size -5 is not a positive number; nothing is drawn"));
  EXPECT_TRUE(drawList.quads.empty());
}

TEST_F(TextLabelTest, OneAtlasPerPixelSizeSharedByAllLabels) {
  RectTransform& other = MakeRect("other", canvas, {});
  TextLabel& same = MakeLabel(other);
  RectTransform& third = MakeRect("third", canvas, {});
  TextLabel& smaller = MakeLabel(third);
  // 40 units at scale 0.5 ask for a 20-pixel atlas.
  smaller.fontSize = 40;
  label.SetText("A");
  same.SetText("B");
  smaller.SetText("C");
  label.color = Color::Red();
  Frame();
  ASSERT_EQ(drawList.quads.size(), 3u);
  // The first two labels differ in colour but share a texture: colour belongs to the quad, not to
  // the atlas.
  EXPECT_EQ(drawList.quads[0].texture, drawList.quads[1].texture);
  EXPECT_NE(drawList.quads[0].texture, drawList.quads[2].texture);
  EXPECT_EQ(drawList.quads[0].color, Color::Red());
  // Asking twice must give the same pointer, not a second atlas of the same size.
  EXPECT_EQ(overlay.Atlas(36), overlay.Atlas(36));
  EXPECT_EQ(overlay.Atlas(20)->pixelSize, 20);
  // A larger window means larger glyphs, from an atlas of their own.
  screen.width = 1080;
  screen.height = 1920;
  // Doubling the window takes the scale from 0.5 to 1, so the 72-unit label now needs 72-pixel
  // glyphs.
  Frame();
  EXPECT_EQ(drawList.FindTexture(drawList.quads[0].texture), overlay.Atlas(72)->texture.get());
}

TEST_F(TextLabelTest, TextLargerThanTheBiggestAtlasIsScaledUpFromIt) {
  label.fontSize = 1000;  // 500 pixels
  label.SetText("<sprite=0>");
  Frame();
  const GlyphAtlas& biggest = *overlay.Atlas(Font::kMaxAtlasPixels);
  ASSERT_EQ(drawList.quads.size(), 1u);
  // An icon is as tall as the line box, so its height shows the scaling: the biggest atlas's line
  // box times 500 / kMaxAtlasPixels.
  EXPECT_NEAR(drawList.quads[0].y1 - drawList.quads[0].y0,
              (biggest.ascent - biggest.descent) * 500.0f / Font::kMaxAtlasPixels, 1e-2f);
}

TEST_F(TextLabelTest, TextAtASizeWithoutItsOwnAtlasIsDrawnFromTheNearestAtItsOwnSize) {
  label.SetText("Wide");
  Frame();
  ASSERT_EQ(drawList.quads.size(), 4u);
  // Measured at scale 1 and kept as a number, because the quads are replaced by the frames below.
  const float width = drawList.quads.back().x1 - drawList.quads.front().x0;
  for (float scale : {1.1f, 0.75f}) {
    // 40 and 27 pixels: no frame stops to build an atlas while text grows or shrinks.
    rect.transform().SetLocalScale({scale, scale, 1});
    Frame();
    ASSERT_EQ(drawList.quads.size(), 4u) << scale;
    // The glyphs still come from the 36-pixel atlas, and only their quads are stretched or shrunk.
    EXPECT_EQ(drawList.quads[0].texture, GlyphTexture()) << scale;
    EXPECT_NEAR(drawList.quads.back().x1 - drawList.quads.front().x0, width * scale, 2.0f) << scale;
  }
}

}  // namespace
}  // namespace chimera::testing
