#pragma once
// Draws a sprite's shape into an alpha texture: white, with coverage in alpha.

#include <memory>

#include "platform/render/OverlayDrawList.h"
#include "platform/ui/Sprite.h"

namespace chimera {

/// A size x size texture of the shape; sizes and widths are in texels and already valid.
std::shared_ptr<OverlayTexture> RasterShape(SpriteShape shape, int size, float cornerRadius, float strokeHalfWidth);

}  // namespace chimera
