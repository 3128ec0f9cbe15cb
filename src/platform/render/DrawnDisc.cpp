/*
 * Projects the bounding sphere of each active renderer under an object to a circle in pixels, then
 * merges the circles into one around their average centre.
 */
#include "platform/render/DrawnDisc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"

namespace chimera {

std::optional<ScreenDisc> DrawnDisc(const Camera& camera, const GameObject& object) {
  std::vector<ScreenDisc> discs;
  const Vector3 right = camera.transform().right();
  for (Renderer* renderer : object.GetComponentsInChildren<Renderer>()) {
    const Mesh* mesh = renderer->isActiveAndEnabled() ? renderer->MeshToDraw() : nullptr;
    if (!mesh || mesh->vertices.empty()) continue;
    const MeshBounds bounds = BoundsOf(*mesh);
    const Transform& node = renderer->transform();
    const Vector3 scale = node.lossyScale();
    // The largest axis scale keeps the sphere around an unevenly scaled mesh: radius 1 under (1,
    // -3, 2) reaches 3.
    const float reach = bounds.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 centre = node.TransformPoint(bounds.center);
    const Vector3 screen = camera.WorldToScreenPoint(centre);
    if (screen.z <= camera.nearClipPlane) continue;
    // A step along the camera's right keeps the centre's depth, so the pixel distance between both
    // points is the radius on screen.
    const Vector3 edge = camera.WorldToScreenPoint(centre + right * reach);
    discs.push_back({{screen.x, screen.y}, Vector2::Distance({screen.x, screen.y}, {edge.x, edge.y})});
  }
  if (discs.empty()) return std::nullopt;
  ScreenDisc all;
  for (const ScreenDisc& disc : discs) all.centre = all.centre + disc.centre / static_cast<float>(discs.size());
  // Centres 10 apart with radii 2 and 4 average to the middle, giving max(5 + 2, 5 + 4) = 9.
  for (const ScreenDisc& disc : discs)
    all.radius = std::max(all.radius, Vector2::Distance(all.centre, disc.centre) + disc.radius);
  return all;
}

}  // namespace chimera
