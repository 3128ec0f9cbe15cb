/*
 * Rasterises a shape by taking a signed distance at each texel's centre and turning it into an
 * alpha byte. Coordinates are measured from the middle of the texture, and icons are joined from
 * bars and discs by keeping the smallest distance.
 */
#include "platform/ui/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace chimera {

namespace {

// Signed distances in texels (negative inside); coverage comes from the distance at each
// texel's centre, which gives edges one texel of soft falloff at any size.
float Box(Vector2 p, Vector2 half, float round) {
  float qx = std::fabs(p.x) - (half.x - round);
  float qy = std::fabs(p.y) - (half.y - round);
  // The box is shrunk by round and grown back, which rounds its corners. With half 10 and round 4,
  // the point (10, 10) gives q = (4, 4) and 5.66 - 4 = 1.66, so the sharp corner falls outside.
  float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

float Disc(Vector2 p, Vector2 centre, float radius) { return Vector2::Distance(p, centre) - radius; }

Vector2 Turn45(Vector2 p) {
  constexpr float c = 0.70710678f;
  return {(p.x + p.y) * c, (p.y - p.x) * c};
}

float Distance(SpriteShape shape, Vector2 p, float size, float corner, float stroke) {
  float half = size * 0.5f;
  // Icons leave a margin so that neighbouring text does not touch them.
  float arm = size * 0.32f;
  // Kept below the bar's half thickness, so the shrunk box never turns inside out.
  float capRound = stroke * 0.4f;
  switch (shape) {
    case SpriteShape::RoundedRectangle:
      return Box(p, {half, half}, corner);
    case SpriteShape::Circle:
      return Disc(p, {0, 0}, half);
    case SpriteShape::Minus:
      return Box(p, {arm, stroke}, capRound);
    case SpriteShape::Plus:
      return std::min(Box(p, {arm, stroke}, capRound), Box(p, {stroke, arm}, capRound));
    case SpriteShape::Multiply: {
      // Turning the sample point instead of the shape lets the cross reuse the two bars of Plus.
      Vector2 q = Turn45(p);
      return std::min(Box(q, {arm, stroke}, capRound), Box(q, {stroke, arm}, capRound));
    }
    case SpriteShape::Divide: {
      float dot = stroke * 1.25f;
      float gap = size * 0.24f;
      return std::min({Box(p, {arm, stroke}, capRound), Disc(p, {0, gap}, dot), Disc(p, {0, -gap}, dot)});
    }
  }
  // A shape value outside the enum counts as outside everywhere and comes out transparent.
  return 1;
}

}  // namespace

std::shared_ptr<OverlayTexture> RasterShape(SpriteShape shape, int size, float cornerRadius, float strokeHalfWidth) {
  auto texture = std::make_shared<OverlayTexture>();
  texture->width = size;
  texture->height = size;
  texture->format = TexelFormat::Alpha;
  texture->texels.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
  float centre = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vector2 p{static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre};
      float d = Distance(shape, p, static_cast<float>(size), cornerRadius, strokeHalfWidth);
      // A centre exactly on the edge gets 0.5, stored as 128; half a texel further in gives 255,
      // and half a texel further out gives 0.
      float coverage = Mathf::Clamp01(0.5f - d);
      texture->texels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return texture;
}

}  // namespace chimera
