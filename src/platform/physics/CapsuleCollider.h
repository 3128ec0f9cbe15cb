#pragma once

#include "platform/physics/Collider.h"

namespace chimera {

/// A cylinder with round caps along one axis of the node.
class CapsuleCollider final : public Collider {
 public:
  /// The radius of the cylinder and its caps, scaled by the larger of the other two axes' scales.
  float radius() const { return radius_; }
  /// The radius must be finite and not negative.
  void SetRadius(float value);
  /// The full height, caps included; a height below twice the radius makes a ball.
  float height() const { return height_; }
  /// The height must be finite and not negative.
  void SetHeight(float value);
  /// 0, 1 or 2: the axis is the node's X, Y or Z.
  int direction() const { return direction_; }
  /// Other values are refused with a warning.
  void SetDirection(int value);
  ColliderShape shape() const override;

 protected:
  void CheckShapeValues() override;

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace chimera
