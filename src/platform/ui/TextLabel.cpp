/*
 * Turns a label's text into overlay quads. Draw scales the font size to whole screen pixels, gets
 * an atlas from the overlay and calls LayoutText when the cached layout no longer matches. It then
 * shifts the cached items to the rectangle's anchor point and submits them. Missing icons are
 * reported right after a new layout, so a steady label does not repeat the warning every frame.
 */
#include "platform/ui/TextLabel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"

namespace chimera {

void TextLabel::Awake() {
  // Written as a negated comparison so that NaN, which compares false with everything, is reported
  // too.
  if (!(fontSize > 0) || !std::isfinite(fontSize)) {
    engine().log().Warning("Text label '" + gameObject().Path() + "': font size " + FormatGeneral(fontSize) +
                           " is not a positive number; nothing is drawn");
  }
}

void TextLabel::Draw(Overlay& overlay, const RectFrame& frame) {
  if (text_.empty()) return;
  float pixels = fontSize * std::fabs(frame.scale.y);
  if (!(pixels >= 1) || !std::isfinite(pixels)) return;
  int pixelSize = static_cast<int>(std::lround(pixels));
  const GlyphAtlas* atlas = overlay.Atlas(pixelSize);
  if (!atlas) return;

  if (pixelSize != laidOutPixels_ || atlas != laidOutAtlas_ || alignment != laidOutAlignment_ ||
      text_ != laidOutText_) {
    // The atlas may have been built for another size, so its metrics are rescaled: a 32-pixel
    // atlas standing in for 48 pixels gives a scale of 1.5.
    LayoutText(text_, *atlas, static_cast<float>(pixelSize) / static_cast<float>(atlas->pixelSize), alignment, items_);
    laidOutText_ = text_;
    laidOutPixels_ = pixelSize;
    laidOutAtlas_ = atlas;
    laidOutAlignment_ = alignment;
    WarnAboutMissingIcons();
  }

  Vector2 anchor = AlignmentAnchor(frame.ScreenRect(), alignment);
  // Whole pixels keep the unscaled glyphs crisp.
  anchor = {std::round(anchor.x), std::round(anchor.y)};
  const Color tint = drawColor();
  const int glyphTexture = overlay.TextureId(atlas->texture);
  const SpriteSet* set = spriteSet.Get();
  for (const TextItem& item : items_) {
    int texture = glyphTexture;
    if (item.icon >= 0) {
      const Sprite* icon = set ? set->Get(item.icon) : nullptr;
      // A missing icon leaves a gap, since the layout has already reserved its square.
      if (!icon) continue;
      texture = overlay.TextureId(icon->texture());
    }
    overlay.AddQuad({anchor.x + item.x0, anchor.y + item.y0, anchor.x + item.x1, anchor.y + item.y1, item.u0, item.v0,
                     item.u1, item.v1, tint, texture});
  }
}

void TextLabel::WarnAboutMissingIcons() const {
  const SpriteSet* set = spriteSet.Get();
  for (const TextItem& item : items_) {
    if (item.icon < 0 || (set && set->Get(item.icon))) continue;
    std::string why =
        set ? "its sprite set '" + set->name + "' has no icon " + std::to_string(item.icon) : "it has no sprite set";
    engine().log().Warning("Text label '" + gameObject().Path() + "': <sprite=" + std::to_string(item.icon) +
                           "> is not drawn: " + why);
  }
}

}  // namespace chimera
