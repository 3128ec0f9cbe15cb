/*
 * Holds a ball's radius, keeping the old one when AcceptSize turns a new value down, and describes
 * it unscaled for the shape builder.
 */
#include "platform/physics/SphereCollider.h"

namespace chimera {

void SphereCollider::SetRadius(float value) {
  if (!AcceptSize("SetRadius", value)) return;
  radius_ = value;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape description;
  description.kind = ColliderShape::Kind::Sphere;
  description.radius = radius_;
  return description;
}

void SphereCollider::CheckShapeValues() { CheckSize("radius", radius_, 0.5f); }

}  // namespace chimera
