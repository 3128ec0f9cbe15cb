/*
 * Guards a capsule's radius, height and axis, both when set and when loaded, and hands them on
 * unscaled; a setter stores its value before asking for a rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/Diagnostics.h"

namespace chimera {

void CapsuleCollider::SetRadius(float value) {
  if (!AcceptSize("SetRadius", value)) return;
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (!AcceptSize("SetHeight", value)) return;
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  if (value < 0 || value > 2) {
    physics_detail::Warn(*this,
                         "SetDirection got " + std::to_string(value) + ", which is not 0, 1 or 2; it is ignored");
    return;
  }
  direction_ = value;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape description;
  description.kind = ColliderShape::Kind::Capsule;
  description.radius = radius_;
  description.height = height_;
  description.direction = direction_;
  return description;
}

// Called by Collider::OnEnable before the collider joins the world, so repaired values need no
// ShapeChanged. A loaded direction of 3 becomes 1, while SetDirection(3) keeps the old axis.
void CapsuleCollider::CheckShapeValues() {
  CheckSize("radius", radius_, 0.5f);
  CheckSize("height", height_, 2);
  if (direction_ >= 0 && direction_ <= 2) return;
  physics_detail::Warn(*this, "direction " + std::to_string(direction_) + " is not 0, 1 or 2; it is set to 1");
  direction_ = 1;
}

}  // namespace chimera
