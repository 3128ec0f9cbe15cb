#pragma once
// Camera-facing sprites in the 3D scene for one frame, drawn after everything else of the scene
// in one batched run per sprite: what the particles service fills and the renderer draws. Colours
// are premultiplied by their alpha; an additive sprite has an alpha of 0, so that one way of
// blending serves both.

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace chimera {

/// The sprites the renderer has, drawn from one atlas.
enum class BillboardShape {
  Soft,   ///< a round glow fading to its edge: dust, puffs, glows
  Spark,  ///< a four-pointed star: sparkles and sparks
  Chip,   ///< a hard-edged square: confetti, chips and crumbs
  Ring,   ///< a thin circle: a shock ring
};
inline constexpr int kBillboardShapeCount = 4;

struct Billboard {
  Vector3 position;  ///< world centre
  float size = 1;    ///< world edge length
  float angle = 0;   ///< radians, turned in the screen's plane
  Color color;       ///< premultiplied RGBA
  BillboardShape shape = BillboardShape::Soft;
};

class BillboardDrawList : public Service {
 public:
  explicit BillboardDrawList(Engine&) {}
  /// This frame's sprites; whoever fills the list clears it each frame.
  std::vector<Billboard> billboards;
};

}  // namespace chimera
