#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace chimera {

/// Collides with a triangle mesh: the one given with SetMesh, or else the mesh of a MeshFilter on
/// the same object, taken when the collider is built. A dynamic body always uses the mesh's convex
/// hull; static colliders and kinematic bodies use the triangles unless convex is set.
class MeshCollider final : public Collider {
 public:
  /// Collide with the mesh's convex hull even where the triangles could be used.
  bool convex() const { return convex_; }
  /// Takes effect at once.
  void SetConvex(bool value);
  /// Collides with this mesh from now on; null goes back to the object's MeshFilter and takes
  /// its mesh anew (after the filter was rebuilt, say).
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  /// The mesh to collide with now, or null when there is none.
  const Mesh* mesh() const;
  ColliderShape shape() const override;

 private:
  friend void RegisterPhysicsTypes();
  bool convex_ = false;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace chimera
