#pragma once
// Private to the physics library: Bullet shapes from the colliders' descriptions.

#include <memory>
#include <string>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/physics/Collider.h"

namespace chimera::physics_detail {

/// A built shape and the triangle data it reads from (kept alive as long as the shape).
struct BuiltShape {
  /// The triangles a triangle-mesh shape reads; null for other shapes.
  std::unique_ptr<btTriangleMesh> triangles;
  /// Null when the collider could not be built.
  std::unique_ptr<btCollisionShape> shape;
  /// A triangle mesh rather than a convex shape.
  bool concave = false;
};

/// Builds the shape scaled by the node's lossy scale; meshes become convex hulls when
/// convexOnly is set or the collider asks for it. On failure the shape is empty and problem says why.
BuiltShape BuildShape(const ColliderShape& description, const Vector3& scale, bool convexOnly, std::string& problem);

}  // namespace chimera::physics_detail
