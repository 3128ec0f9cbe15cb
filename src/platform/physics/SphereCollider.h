#pragma once

#include "platform/physics/Collider.h"

namespace chimera {

/// A ball around the collider's centre, scaled by the largest axis of the node's scale.
class SphereCollider final : public Collider {
 public:
  /// Before the node's scale.
  float radius() const { return radius_; }
  /// The radius must be finite and not negative.
  void SetRadius(float value);
  ColliderShape shape() const override;

 protected:
  void CheckShapeValues() override;

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
};

}  // namespace chimera
