/*
 * Derives a sprite's texture and border sizes from a corrected copy of its data. The fields
 * themselves stay as written, and every reader here goes through the same validation, so the
 * rasteriser only gets values in range. The texture is made on first request and kept, while the
 * border values are worked out anew on each call.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/ShapeRaster.h"

namespace chimera {

struct Sprite::Valid {
  int size;
  float cornerRadius;
  float strokeWidth;
  float pixelsPerUnit;
};

Sprite::Valid Sprite::Validated(std::vector<std::string>* problems) const {
  auto report = [&](const std::string& what) {
    if (problems) problems->push_back(what);
  };
  Valid v{size, cornerRadius, strokeWidth, pixelsPerUnit};
  if (size < 8 || size > 1024) {
    v.size = std::clamp(size, 8, 1024);
    report("size " + std::to_string(size) + " is outside 8 to 1024; " + std::to_string(v.size) + " is used");
  }
  // The limit follows the corrected size: a size of 2000 becomes 1024, so corners may reach 512.
  float maxCorner = static_cast<float>(v.size) * 0.5f;
  // Written as a negated range test because NaN fails every comparison and must land in this
  // branch.
  if (!(cornerRadius >= 0 && cornerRadius <= maxCorner)) {
    v.cornerRadius = std::isnan(cornerRadius) ? 0.0f : Mathf::Clamp(cornerRadius, 0.0f, maxCorner);
    report("cornerRadius " + FormatGeneral(cornerRadius) + " is outside 0 to " + FormatGeneral(maxCorner) + "; " +
           FormatGeneral(v.cornerRadius) + " is used");
  }
  if (!(strokeWidth >= 0.02f && strokeWidth <= 0.5f)) {
    v.strokeWidth = std::isnan(strokeWidth) ? 0.12f : Mathf::Clamp(strokeWidth, 0.02f, 0.5f);
    report("strokeWidth " + FormatGeneral(strokeWidth) + " is outside 0.02 to 0.5; " + FormatGeneral(v.strokeWidth) +
           " is used");
  }
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    v.pixelsPerUnit = 1;
    report("pixelsPerUnit " + FormatGeneral(pixelsPerUnit) + " is not a positive number; 1 is used");
  }
  return v;
}

const std::shared_ptr<const OverlayTexture>& Sprite::texture() const {
  if (!texture_) {
    Valid v = Validated(nullptr);
    // The stroke width is a fraction of the sprite's size, and the rasteriser wants half of it in
    // texels: 0.12 at size 128 gives 7.68.
    texture_ = RasterShape(shape, v.size, v.cornerRadius, v.strokeWidth * static_cast<float>(v.size) * 0.5f);
  }
  return texture_;
}

float Sprite::border() const {
  Valid v = Validated(nullptr);
  // A corner of 16 texels at 2 pixels per unit gives a border of 8 units.
  return shape == SpriteShape::RoundedRectangle ? v.cornerRadius / v.pixelsPerUnit : 0.0f;
}

float Sprite::borderFraction() const {
  Valid v = Validated(nullptr);
  return shape == SpriteShape::RoundedRectangle ? v.cornerRadius / static_cast<float>(v.size) : 0.0f;
}

std::vector<std::string> Sprite::Check() const {
  std::vector<std::string> problems;
  Validated(&problems);
  return problems;
}

void Sprite::OnLoaded(Engine& engine) {
  for (const std::string& problem : Check())
    engine.log().Warning("Sprite '" + (path.empty() ? name : path) + "': " + problem);
  // Rasterised now so that the first frame showing it does not pay for it; where no picture is
  // made (the null renderer) it is never drawn, so never rasterised.
  if (const Graphics* graphics = engine.FindService<Graphics>(); !graphics || graphics->buildsPicture()) texture();
}

Sprite* SpriteSet::Get(int index) const {
  // With three sprites, indices 0 to 2 are looked up and anything else gives null.
  if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return nullptr;
  return sprites[static_cast<size_t>(index)].Get();
}

}  // namespace chimera
