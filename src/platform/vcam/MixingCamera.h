#pragma once
// A virtual camera that shows the weighted average of its child cameras: the virtual cameras on
// its direct children, indexed in child order (children without one are not counted; inactive
// ones are, so indices do not move). Only live children with a positive weight take part; with
// none, it shows its own node. Its own follow and look-at targets are not used, and its children
// are never chosen by the brain on their own.

#include <vector>

#include "platform/vcam/VirtualCamera.h"

namespace chimera {

class MixingCamera : public VirtualCamera {
 public:
  /// The weight of each child camera, by index; a child without an entry weighs 0.
  std::vector<float> weights;

  /// Sets a child camera's weight; a negative weight counts as 0, a bad index or value warns once.
  void SetWeight(int index, float weight);
  /// A child camera's weight; 0 for one that has none.
  float GetWeight(int index) const;
  /// The child camera at index, or null.
  VirtualCamera* ChildCamera(int index) const;
  /// How many child cameras there are.
  int ChildCameraCount() const;

 protected:
  /// The weighted mean of the live, weighted child cameras.
  CameraState Compute(float deltaTime) override;

 private:
  bool warned_ = false;
};

}  // namespace chimera
