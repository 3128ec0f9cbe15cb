#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace chimera {

/// Collides with a triangle mesh given with SetMesh. A dynamic body always uses the mesh's
/// convex hull; static colliders and kinematic bodies use the triangles unless convex is set.
class MeshCollider final : public Collider {
 public:
  bool convex() const { return convex_; }
  void SetConvex(bool value);
  /// Collides with this mesh from now on (null: with nothing).
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  /// The mesh collided with now, or null.
  const Mesh* mesh() const;
  ColliderShape shape() const override;

 private:
  friend void RegisterPhysicsTypes();
  bool convex_ = false;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace chimera
