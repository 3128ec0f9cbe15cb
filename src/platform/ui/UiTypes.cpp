/*
 * Describes the overlay's enums, assets and components to the reflection under string names, so
 * that data and scenes can reach their fields and methods by name. Each enum comes before the
 * types whose fields use it, and Graphic and Selectable come before the types that name them as
 * base. Fields are bound by member pointer, not through a setter, so the types themselves must
 * cope with values written that way.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

// RectTransform, TextLabel and Slider name this function as a friend, which is what lets it bind
// their private fields; renaming or moving it means changing those declarations too.
void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;

  // The strings are separate from the C++ names, so a new enumerator needs its own pair here.
  ReflectEnum<SpriteShape>("SpriteShape", {{"RoundedRectangle", SpriteShape::RoundedRectangle},
                                           {"Circle", SpriteShape::Circle},
                                           {"Minus", SpriteShape::Minus},
                                           {"Plus", SpriteShape::Plus},
                                           {"Multiply", SpriteShape::Multiply},
                                           {"Divide", SpriteShape::Divide}});
  ReflectEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                                     {"WorldSpace", CanvasRenderMode::WorldSpace}});
  ReflectEnum<FillMethod>(
      "FillMethod",
      {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
  ReflectEnum<TextAlignment>("TextAlignment", {{"TopLeft", TextAlignment::TopLeft},
                                               {"TopCenter", TextAlignment::TopCenter},
                                               {"TopRight", TextAlignment::TopRight},
                                               {"MiddleLeft", TextAlignment::MiddleLeft},
                                               {"MiddleCenter", TextAlignment::MiddleCenter},
                                               {"MiddleRight", TextAlignment::MiddleRight},
                                               {"BottomLeft", TextAlignment::BottomLeft},
                                               {"BottomCenter", TextAlignment::BottomCenter},
                                               {"BottomRight", TextAlignment::BottomRight}});

  // texture_ is not listed because it is drawn from the sprite's fields once and then kept.
  Reflect<Sprite>("Sprite")
      .Base<Asset>()
      .Field<&Sprite::shape>("shape")
      .Field<&Sprite::size>("size")
      .Field<&Sprite::cornerRadius>("cornerRadius")
      .Field<&Sprite::strokeWidth>("strokeWidth")
      .Field<&Sprite::pixelsPerUnit>("pixelsPerUnit");
  // The order of the list is the icon number, so reordering it changes what existing "<sprite=N>"
  // tags draw.
  Reflect<SpriteSet>("SpriteSet").Base<Asset>().Field<&SpriteSet::sprites>("sprites");

  Reflect<RectTransform>("RectTransform")
      .Base<Component>()
      .Field<&RectTransform::anchorMin>("anchorMin")
      .Field<&RectTransform::anchorMax>("anchorMax")
      .Field<&RectTransform::pivot>("pivot")
      .Field<&RectTransform::anchoredPosition_>("anchoredPosition")
      .Field<&RectTransform::sizeDelta>("sizeDelta");
  Reflect<Canvas>("Canvas")
      .Base<Component>()
      .Field<&Canvas::renderMode>("renderMode")
      .Field<&Canvas::sortOrder>("sortOrder")
      .Field<&Canvas::referenceResolution>("referenceResolution")
      .Field<&Canvas::worldUnitsPerUnit>("worldUnitsPerUnit")
      .Field<&Canvas::alpha>("alpha")
      .Field<&Canvas::declutter>("declutter");

  // tint_ is left out, being runtime state that Selectable::ShowPressed overwrites.
  Reflect<Graphic>("Graphic").Base<Component>().Field<&Graphic::color>("color").Field<&Graphic::raycastTarget>(
      "raycastTarget");
  Reflect<Image>("Image")
      .Base<Graphic>()
      .Field<&Image::sprite>("sprite")
      .Field<&Image::fillMethod>("fillMethod")
      .Field<&Image::fillAmount_>("fillAmount")
      .Method<&Image::SetFillAmount>("SetFillAmount");
  // A write to text_ that skips SetText still shows, because Draw compares text_ with the text it
  // last laid out.
  Reflect<TextLabel>("TextLabel")
      .Base<Graphic>()
      .Field<&TextLabel::text_>("text")
      .Field<&TextLabel::fontSize>("fontSize")
      .Field<&TextLabel::alignment>("alignment")
      .Field<&TextLabel::spriteSet>("spriteSet")
      .Field<&TextLabel::outlineColor>("outlineColor")
      .Field<&TextLabel::outlineWidth>("outlineWidth")
      .Field<&TextLabel::keepOnScreen>("keepOnScreen")
      .Method<&TextLabel::SetText>("SetText");

  // pressed_ and shownAt_ are left out: presses and OnEnable set them while running.
  Reflect<Selectable>("Selectable")
      .Base<Component>()
      .Field<&Selectable::interactable>("interactable")
      .Field<&Selectable::targetGraphic>("targetGraphic")
      .Field<&Selectable::pressedColor>("pressedColor")
      .Field<&Selectable::armDelay>("armDelay")
      .Method<&Selectable::SetInteractable>("SetInteractable");
  Reflect<Button>("Button").Base<Selectable>().Field<&Button::onClick>("onClick");
  // Writing "value" skips the clamp and onValueChanged of SetValue; Slider::Awake then brings it
  // into range without running the event. With a range of 0 to 10, a stored 15 becomes 10 and the
  // fill's anchorMax.x becomes 1. The constructor turns interactable off, so a slider meant to
  // follow the pointer needs it switched on.
  Reflect<Slider>("Slider")
      .Base<Selectable>()
      .Field<&Slider::minValue>("minValue")
      .Field<&Slider::maxValue>("maxValue")
      .Field<&Slider::value_>("value")
      .Field<&Slider::fillRect>("fillRect")
      .Field<&Slider::handleRect>("handleRect")
      .Field<&Slider::onValueChanged>("onValueChanged")
      .Method<&Slider::SetValue>("SetValue");
}

}  // namespace chimera
