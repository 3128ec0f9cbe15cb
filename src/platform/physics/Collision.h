#pragma once
// What a component hears when its object's collider begins to touch another solid collider.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace chimera {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, seen from the object being told.
struct ContactPoint {
  /// Midway between the two surfaces.
  Vector3 point;
  /// Of unit length, pointing from the other collider toward this one.
  Vector3 normal;
  /// The gap between the surfaces; negative while they overlap.
  float separation = 0;
  /// This object's collider.
  Ref<Collider> thisCollider;
  /// The other object's collider.
  Ref<Collider> otherCollider;
};

/// A contact that began in the last physics step, seen from the object being told.
struct Collision {
  /// The other collider.
  Ref<Collider> collider;
  /// The body the other collider belongs to, empty for a static collider.
  Ref<Rigidbody> rigidbody;
  /// The other collider's object.
  Ref<GameObject> gameObject;
  /// The points of the contact.
  std::vector<ContactPoint> contacts;
  /// The other body's velocity minus this one's, as they were when they met (before the step).
  Vector3 relativeVelocity;
};

}  // namespace chimera
