#pragma once

#include "platform/physics/Collider.h"

namespace chimera {

/// A box around the collider's centre, aligned with its node.
class BoxCollider final : public Collider {
 public:
  /// The full size along each axis of the node.
  const Vector3& size() const { return size_; }
  /// Sizes must be finite and not negative.
  void SetSize(const Vector3& value);
  ColliderShape shape() const override;

 protected:
  void CheckShapeValues() override;

 private:
  friend void RegisterPhysicsTypes();
  Vector3 size_{1, 1, 1};
};

}  // namespace chimera
