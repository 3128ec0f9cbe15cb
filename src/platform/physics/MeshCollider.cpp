#include "platform/physics/MeshCollider.h"

#include "platform/render/Mesh.h"

namespace chimera {

void MeshCollider::SetConvex(bool value) {
  if (convex_ == value) return;
  convex_ = value;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

const Mesh* MeshCollider::mesh() const { return mesh_.get(); }

ColliderShape MeshCollider::shape() const {
  ColliderShape description;
  description.kind = ColliderShape::Kind::Mesh;
  description.mesh = mesh();
  description.convex = convex_;
  return description;
}

}  // namespace chimera
