#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"

namespace chimera {

namespace {

/// Offsets of the rim's copies around a glyph, in pixels: eight directions on rings a little
/// over two pixels apart, so that no gap opens between the glyph and a wide rim.
const std::vector<Vector2>& RimOffsets(float width) {
  static thread_local std::vector<Vector2> offsets;
  static thread_local float madeFor = -1;
  if (width == madeFor) return offsets;
  madeFor = width;
  offsets.clear();
  const int rings = std::clamp(static_cast<int>(std::ceil(width / 2.5f)), 1, 4);
  for (int ring = 1; ring <= rings; ++ring) {
    const float radius = width * static_cast<float>(ring) / static_cast<float>(rings);
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * Mathf::PI / 4;
      offsets.push_back({std::round(std::cos(angle) * radius), std::round(std::sin(angle) * radius)});
    }
  }
  return offsets;
}

/// How far to move a span [low, high] of an axis of the given size so that it lies on the screen:
/// all the way in until its middle is half the span beyond the edge (the place it labels is
/// still partly in view), less and less as the middle goes on out, and not at all once it is a
/// span and a half out. A span larger than the screen stays.
float ShiftInside(float low, float high, float size) {
  const float span = high - low, middle = (low + high) * 0.5f;
  if (span >= size) return 0;
  if (low < 0) return std::min(-low, std::max(0.0f, middle + span * 1.5f));
  if (high > size) return -std::min(high - size, std::max(0.0f, size - middle + span * 1.5f));
  return 0;
}

}  // namespace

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
    LayoutText(text_, *atlas, static_cast<float>(pixelSize) / static_cast<float>(atlas->pixelSize), alignment, items_);
    laidOutText_ = text_;
    laidOutPixels_ = pixelSize;
    laidOutAtlas_ = atlas;
    laidOutAlignment_ = alignment;
    WarnAboutMissingIcons();
  }

  Color tint = drawColor();
  tint.a *= frame.alpha;
  if (!(tint.a > 0)) return;
  Color rim = outlineColor;
  rim.a *= tint.a;
  const float rimWidth = rim.a > 0 && outlineWidth > 0 ? outlineWidth * std::fabs(frame.scale.y) : 0.0f;

  Vector2 anchor = AlignmentAnchor(frame.ScreenRect(), alignment);
  if (keepOnScreen) anchor = anchor + OnScreenShift(anchor, rimWidth);
  // Whole pixels keep the unscaled glyphs crisp.
  anchor = {std::round(anchor.x), std::round(anchor.y)};
  const int glyphTexture = overlay.TextureId(atlas->texture);
  const SpriteSet* set = spriteSet.Get();
  auto add = [&](Vector2 at, const Color& paint) {
    for (const TextItem& item : items_) {
      int texture = glyphTexture;
      if (item.icon >= 0) {
        const Sprite* icon = set ? set->Get(item.icon) : nullptr;
        if (!icon) continue;
        texture = overlay.TextureId(icon->texture());
      }
      overlay.AddQuad({at.x + item.x0, at.y + item.y0, at.x + item.x1, at.y + item.y1, item.u0, item.v0, item.u1,
                       item.v1, paint, texture});
    }
  };
  // The rim goes under the text: copies of it in the rim's colour, moved out all around.
  if (rimWidth >= 0.5f) {
    for (const Vector2& offset : RimOffsets(rimWidth)) add(anchor + offset, rim);
  }
  add(anchor, tint);
}

float TextLabel::PreferredWidth() const {
  Overlay* overlay = engine().FindService<Overlay>();
  if (!overlay || text_.empty() || !(fontSize > 0) || !std::isfinite(fontSize)) return 0;
  const float pixels = std::min(fontSize, static_cast<float>(Font::kMaxAtlasPixels));
  const GlyphAtlas* atlas = overlay->Atlas(static_cast<int>(std::lround(std::max(pixels, 1.0f))));
  if (!atlas) return 0;
  std::vector<TextItem> measured;
  LayoutText(text_, *atlas, fontSize / static_cast<float>(atlas->pixelSize), alignment, measured);
  if (measured.empty()) return 0;
  float low = measured.front().x0, high = measured.front().x1;
  for (const TextItem& item : measured) low = std::min(low, item.x0), high = std::max(high, item.x1);
  return high - low;
}

Vector2 TextLabel::OnScreenShift(Vector2 anchor, float rim) const {
  const Screen* screen = engine().FindService<Screen>();
  if (!screen || items_.empty()) return {};
  constexpr float kFar = std::numeric_limits<float>::max();
  Vector2 low{kFar, kFar}, high{-kFar, -kFar};
  for (const TextItem& item : items_) {
    low = {std::min(low.x, item.x0), std::min(low.y, item.y0)};
    high = {std::max(high.x, item.x1), std::max(high.y, item.y1)};
  }
  return {ShiftInside(anchor.x + low.x - rim, anchor.x + high.x + rim, static_cast<float>(screen->width)),
          ShiftInside(anchor.y + low.y - rim, anchor.y + high.y + rim, static_cast<float>(screen->height))};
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
