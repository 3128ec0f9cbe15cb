/*
 * Projects mesh vertices to the screen and returns the rectangle around them. Both DrawnRect
 * overloads start from an inverted rectangle, let Enclose grow it and have Between turn it into a
 * result, or none if no vertex counted. The rectangle is not cut to the screen's edges, so it and
 * its centre may lie outside the view.
 */
#include "autoplay/ScreenAim.h"

#include <algorithm>
#include <limits>

#include "flow/BlobShadow.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace chimera {

namespace {
// Climbs from the renderer up to the owner, both included, so a BlobShadow on a parent of the
// drawn part counts, but one above the owner does not.
bool IsShadow(const Renderer& renderer, const GameObject& owner) {
  for (const Transform* node = &renderer.transform(); node; node = node->parent()) {
    if (node->gameObject().GetComponent<BlobShadow>()) return true;
    if (node == &owner.transform()) break;
  }
  return false;
}

/// Grows the rectangle between low and high by the screen points of the renderer's vertices.
void Enclose(const Camera& camera, Renderer& renderer, Vector2& low, Vector2& high) {
  const Mesh* mesh = renderer.MeshToDraw();
  if (!mesh) return;
  const Matrix4x4& model = renderer.transform().localToWorldMatrix();
  for (const Vector3& vertex : mesh->vertices) {
    const Vector3 screen = camera.WorldToScreenPoint(model.MultiplyPoint3x4(vertex));
    // Vertices at or behind the near plane have no usable screen position. They are dropped one by
    // one, so a mesh partly behind the camera is measured by the rest.
    if (screen.z <= camera.nearClipPlane) continue;
    low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
    high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
  }
}

std::optional<Rect> Between(const Vector2& low, const Vector2& high) {
  // Testing x is enough, since Enclose updates both axes together. Corners (100, 50) and (300, 90)
  // give a rectangle at (100, 50), 200 wide and 40 high.
  if (low.x > high.x) return std::nullopt;
  return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

constexpr float kFar = std::numeric_limits<float>::max();

}  // namespace

std::optional<Rect> DrawnRect(const Camera& camera, const GameObject& object) {
  Vector2 low{kFar, kFar}, high{-kFar, -kFar};
  for (Renderer* renderer : object.GetComponentsInChildren<Renderer>()) {
    if (renderer->isActiveAndEnabled() && !IsShadow(*renderer, object)) Enclose(camera, *renderer, low, high);
  }
  return Between(low, high);
}

std::optional<Rect> DrawnRect(const Camera& camera, Renderer& renderer) {
  Vector2 low{kFar, kFar}, high{-kFar, -kFar};
  if (renderer.isActiveAndEnabled()) Enclose(camera, renderer, low, high);
  return Between(low, high);
}

std::optional<Vector2> DrawnCentre(const Camera& camera, const GameObject& object) {
  std::optional<Rect> rect = DrawnRect(camera, object);
  if (!rect) return std::nullopt;
  return rect->center();
}

}  // namespace chimera
