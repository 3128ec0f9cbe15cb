/*
 * Builds one fixed overlay scene into the given engine: a tagged camera, shared sprites and icons,
 * a screen canvas with its panels, and a separate world-space canvas. Small helpers add an image
 * or a label to a rectangle, and MakeRect hangs the rectangles under one another, so positions are
 * relative to the parent. The returned struct points at the components whose colours and places a
 * picture can be checked against; these live in the engine, so the struct must not be used after
 * it is gone.
 */
#include "OverlayTestScene.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"

namespace chimera::testing {

namespace {

Sprite& MakeSprite(Engine& engine, const std::string& path, SpriteShape shape) {
  auto sprite = std::make_unique<Sprite>();
  sprite->name = path;
  sprite->shape = shape;
  return static_cast<Sprite&>(engine.AdoptAsset(path, std::move(sprite)));
}

Image& AddImage(RectTransform& rect, Color color, Sprite* sprite) {
  Image& image = rect.gameObject().AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return image;
}

// Icons may be null for a text without sprite tags, as the button's caption and the wall label
// show.
TextLabel& AddLabel(RectTransform& rect, const std::string& text, float size, Color color, SpriteSet* icons,
                    TextAlignment alignment = TextAlignment::MiddleCenter) {
  TextLabel& label = rect.gameObject().AddComponent<TextLabel>();
  label.SetText(text);
  label.fontSize = size;
  label.color = color;
  label.spriteSet = icons;
  label.alignment = alignment;
  return label;
}

// With the anchors on the parent's corners, the size is what is added to the parent's own, so zero
// covers it exactly.
const Layout kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

}  // namespace

OverlayTestScene BuildOverlayTestScene(Engine& engine) {
  OverlayTestScene scene;
  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  // The screenshot test expects this same colour where no overlay lies, so the two have to change
  // together.
  eye.AddComponent<Camera>().backgroundColor = Color(0.75f, 0.85f, 0.95f, 1);

  Sprite& rounded = MakeSprite(engine, "ui/rounded", SpriteShape::RoundedRectangle);
  Sprite& circle = MakeSprite(engine, "ui/circle", SpriteShape::Circle);
  auto set = std::make_unique<SpriteSet>();
  set->name = "operations";
  // The position in this list is the number in a sprite tag. The screenshot test also relies on
  // gate i showing icon i, so reordering the list breaks both.
  set->sprites = {
      &MakeSprite(engine, "ui/minus", SpriteShape::Minus), &MakeSprite(engine, "ui/plus", SpriteShape::Plus),
      &MakeSprite(engine, "ui/multiply", SpriteShape::Multiply), &MakeSprite(engine, "ui/divide", SpriteShape::Divide)};
  SpriteSet* icons = &static_cast<SpriteSet&>(engine.AdoptAsset("ui/operations", std::move(set)));

  GameObject& root = engine.CreateObject("canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();

  // A top panel with a title and the evolution progress bar, filled 62 %.
  RectTransform& top = MakeRect(engine, "top", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 220}});
  AddImage(top, Color(0.13f, 0.16f, 0.24f, 0.92f), &rounded);
  AddLabel(MakeRect(engine, "title", top, {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}}),
           "Level 3  <sprite=1>4 LEG", 64, Color::White(), icons);
  // The lower half of the 220 unit panel is 110 high; taking off 40 leaves a bar of 70, which is
  // then moved up by 10.
  RectTransform& bar = MakeRect(engine, "progress", top, {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-80, -40}});
  AddImage(bar, Color(0.05f, 0.06f, 0.1f, 1), &rounded);
  scene.progressFill = &AddImage(MakeRect(engine, "fill", bar, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}}),
                                 Color(0.35f, 0.85f, 0.4f, 1), &rounded);
  // The image's rectangle keeps its full width and just the drawn part is cut at 62 %. A point at
  // 0.3 of the width thus shows the fill and one at 0.9 the bar behind it.
  scene.progressFill->fillMethod = FillMethod::Horizontal;
  scene.progressFill->SetFillAmount(0.62f);

  // The villain's life meter at 70 of 100, with a round handle.
  RectTransform& meter = MakeRect(engine, "life", canvas, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {800, 70}});
  AddImage(meter, Color(0.2f, 0.05f, 0.05f, 1), &rounded);
  // The meter's 70 units less 14 leave an area 56 high, a margin of 7 on each side.
  RectTransform& area = MakeRect(engine, "area", meter, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14, -14}});
  RectTransform& lifeFill = MakeRect(engine, "fill", area, kFill);
  scene.lifeFill = &AddImage(lifeFill, Color(0.9f, 0.2f, 0.2f, 1), &rounded);
  // Stretched over the area's height plus 30, the handle is 86 high and stands out 8 units above
  // and below the meter.
  RectTransform& handle = MakeRect(engine, "handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {70, 30}});
  AddImage(handle, Color::White(), &circle);
  Slider& slider = meter.gameObject().AddComponent<Slider>();
  // The range and both rectangles are set before the value, so that 70 is taken against a maximum
  // of 100 with the fill and the handle already attached.
  slider.maxValue = 100;
  slider.fillRect = &lifeFill;
  slider.handleRect = &handle;
  slider.SetValue(70);

  // Gate headers: each operation icon followed by its number.
  const char* headers[] = {"<sprite=0>2", "<sprite=1>4", "<sprite=2>3", "<sprite=3>2"};
  const Color colours[] = {{0.85f, 0.25f, 0.25f}, {0.2f, 0.6f, 0.95f}, {0.25f, 0.75f, 0.35f}, {0.7f, 0.35f, 0.85f}};
  for (int i = 0; i < 4; ++i) {
    // Even gates go left and odd ones right, the first two in the upper row: gate 2 lands at
    // (-250, -50). Centres 500 apart across and 300 apart down leave gaps of 60 between panels of
    // 440 x 240.
    Vector2 at{i % 2 == 0 ? -250.0f : 250.0f, i < 2 ? 250.0f : -50.0f};
    RectTransform& gate = MakeRect(engine, "gate" + std::to_string(i), canvas,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {440, 240}});
    scene.gatePanels[i] = &AddImage(gate, colours[i], &rounded);
    scene.gateLabels[i] = &AddLabel(MakeRect(engine, "label", gate, kFill), headers[i], 120, Color::White(), icons);
  }

  // A button with a caption, and two lines of left-aligned text.
  RectTransform& claim = MakeRect(engine, "claim", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {600, 180}});
  AddImage(claim, Color(1, 0.75f, 0.1f, 1), &rounded);
  claim.gameObject().AddComponent<Button>();
  AddLabel(MakeRect(engine, "caption", claim, kFill), "CLAIM", 80, Color(0.2f, 0.1f, 0, 1), nullptr);
  // The two escaped bytes are the UTF-8 form of the multiplication sign, a Latin-1 character. The
  // box stretches across the canvas with 50 units free on either side.
  AddLabel(MakeRect(engine, "note", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 400}, {-100, 200}}),
           "Left-aligned text\nwith two lines: 1.5X \xC3\x97 2", 48, Color(0.1f, 0.1f, 0.1f, 1), icons,
           TextAlignment::MiddleLeft);

  // A wall's multiplier label on a world-space canvas, 12 units ahead and to the right.
  GameObject& wall = engine.CreateObject("wall label");
  // At depth 12 a 540 x 960 window shows about 3.9 units to either side, so a panel 2 units wide
  // around x = 2.5 stays fully in view.
  wall.transform().SetPosition({2.5f, -2.2f, 12});
  RectTransform& wallRect = wall.AddComponent<RectTransform>();
  wallRect.sizeDelta = {200, 110};
  wall.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  scene.worldPanel = &AddImage(wallRect, Color(0.95f, 0.55f, 0.15f, 1), &rounded);
  // MakeRect needs the parent just for its transform, so a RectTransform serves here as well as a
  // Canvas does above.
  AddLabel(MakeRect(engine, "text", wallRect, kFill), "1.5X", 64, Color::White(), nullptr);
  return scene;
}

}  // namespace chimera::testing
