#pragma once
// The base of every collider. A collider belongs to the nearest enabled Rigidbody on its own
// object or its ancestors and is part of that body's shape; without one it is static (moving
// its node still moves it). It collides on its object's layer and is scaled by its node's
// lossy scale. A trigger reports overlaps and pushes nothing. A disabled collider is out of the
// world: nothing touches it and no query finds it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

struct Mesh;
class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
class World;
}  // namespace physics_detail

/// What a collider is made of, in its node's space before scaling.
struct ColliderShape {
  /// The kinds of shape a collider can be.
  enum class Kind { Box, Sphere, Capsule, Mesh };
  /// Which kind this is; the fields it does not use are ignored.
  Kind kind = Kind::Box;
  /// Box: the full size along each axis.
  Vector3 size;
  /// Sphere and capsule.
  float radius = 0;
  /// Capsule: the full height, caps included.
  float height = 0;
  /// Capsule: 0, 1 or 2 for an axis along X, Y or Z.
  int direction = 1;
  /// Mesh: the triangles, or null when there are none yet.
  const Mesh* mesh = nullptr;
  /// Mesh: collide with the convex hull rather than the triangles.
  bool convex = false;
};

/// The base of BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports overlaps and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  /// Takes effect at once; a pair already touching begins again as the other kind.
  void SetIsTrigger(bool value);
  /// The shape's centre in the node's space (scaled with the node).
  const Vector3& center() const { return center_; }
  /// Moves the shape within its node.
  void SetCenter(const Vector3& value);
  /// The body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// The collider's shape now.
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  /// Outlines the shape where it is in the world, so that debug drawing shows what a press, a
  /// ray or a drop can touch.
  void OnDrawGizmos() override;

 protected:
  /// Tells the physics world that the shape must be built again.
  void ShapeChanged();
  /// Replaces loaded shape values that cannot be used, with a warning for each.
  virtual void CheckShapeValues() {}
  /// False, with a warning, when value is not a finite number that is not negative.
  bool AcceptSize(const char* setting, float value) const;
  /// The same for each axis of a size.
  bool AcceptSize(const char* setting, const Vector3& value) const;
  /// Replaces a loaded size that AcceptSize refuses with fallback, with a warning.
  void CheckSize(const char* setting, float& value, float fallback) const;
  /// The same for each axis of a size.
  void CheckSize(const char* setting, Vector3& value, const Vector3& fallback) const;

 private:
  friend void RegisterPhysicsTypes();
  friend class physics_detail::World;

  bool isTrigger_ = false;
  Vector3 center_;
  physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace chimera
