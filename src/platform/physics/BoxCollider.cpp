/*
 * Keeps a box's size finite and not negative, stores it before asking for a rebuild, and reports
 * it unscaled as a shape.
 */
#include "platform/physics/BoxCollider.h"

namespace chimera {

void BoxCollider::SetSize(const Vector3& value) {
  if (!AcceptSize("SetSize", value)) return;
  size_ = value;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape description;
  description.kind = ColliderShape::Kind::Box;
  description.size = size_;
  return description;
}

void BoxCollider::CheckShapeValues() { CheckSize("size", size_, {1, 1, 1}); }

}  // namespace chimera
