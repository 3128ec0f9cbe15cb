#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace chimera {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider. The references read as empty once their targets are gone.
struct RaycastHit {
  /// The world point where the ray met the collider.
  Vector3 point;
  /// The collider's surface normal there, of unit length.
  Vector3 normal;
  /// From the ray's origin to point.
  float distance = 0;
  /// The collider that was hit.
  Ref<Collider> collider;
  /// The body the collider belongs to, empty for a static collider.
  Ref<Rigidbody> rigidbody;
  /// The body's node if the collider belongs to a body, otherwise the collider's own node.
  Ref<Transform> transform;
};

}  // namespace chimera
