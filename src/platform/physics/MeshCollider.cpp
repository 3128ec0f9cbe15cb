/*
 * Describes a triangle mesh for the physics world to build; both setters call ShapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace chimera {

void MeshCollider::SetConvex(bool value) {
  if (convex_ == value) return;
  convex_ = value;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // There is no test for the same pointer: null given again must still take a MeshFilter's rebuilt
  // mesh anew.
  mesh_ = std::move(mesh);
  ShapeChanged();
}

const Mesh* MeshCollider::mesh() const {
  if (mesh_) return mesh_.get();
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh() : nullptr;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape description;
  description.kind = ColliderShape::Kind::Mesh;
  description.mesh = mesh();
  description.convex = convex_;
  return description;
}

}  // namespace chimera
