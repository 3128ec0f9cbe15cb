#pragma once
// Where an object is drawn on the screen, as a disc around the spheres that hold its meshes:
// a little more than the drawn shape, which is what a finger aiming at it wants.

#include <optional>

#include "platform/core/Math.h"

namespace chimera {

class Camera;
class GameObject;

/// A disc on the screen, in pixels from the bottom-left.
struct ScreenDisc {
  Vector2 centre;
  float radius = 0;

  bool Holds(const Vector2& point) const { return Vector2::Distance(point, centre) <= radius; }
};

/// The disc around the bounding spheres of the object's active renderers as the camera sees
/// them; none when nothing of it lies in front of the camera.
std::optional<ScreenDisc> DrawnDisc(const Camera& camera, const GameObject& object);

}  // namespace chimera
