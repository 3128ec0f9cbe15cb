#pragma once
// Links the body on its own object to a connected body (or to a fixed point in the world when no
// body was ever given) at an anchor, letting it twist about axis and swing about swingAxis and
// about the axis square to both, within limits in degrees. The pose the bodies have when the
// joint is made is its rest pose. The link goes with the component, with either body, or while
// either is disabled.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Rigidbody;

namespace physics_detail {
struct JointRecord;
class World;
}  // namespace physics_detail

class CharacterJoint final : public Component {
 public:
  ~CharacterJoint() override;

  /// The body this one hangs on; never given: a fixed point in the world.
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  /// In this node's space (scaled with the node).
  const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& value);
  /// The twist axis, in this node's space.
  const Vector3& axis() const { return axis_; }
  void SetAxis(const Vector3& value);
  /// The first swing axis, in this node's space.
  const Vector3& swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vector3& value);
  /// In the connected body's node space, or a world point without a connected body.
  const Vector3& connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vector3& value);
  /// While set, connectedAnchor is derived from the poses whenever the link is made; setting it
  /// again after clearing it derives it anew from the poses of that moment.
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  /// Twist limits in degrees, within [-180, 180].
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  void SetTwistLimits(float low, float high);
  /// Swing limits in degrees, within [0, 177]: about swingAxis and about the third axis.
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetSwingLimits(float swing1, float swing2);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterPhysicsTypes();
  friend class physics_detail::World;
  /// Keeps loaded limits and directions usable, with a warning for each value replaced.
  void CheckValues();
  /// The link must be made again.
  void Changed();

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_{1, 0, 0};
  Vector3 swingAxis_{0, 1, 0};
  Vector3 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  float lowTwistLimit_ = -20;
  float highTwistLimit_ = 70;
  float swing1Limit_ = 40;
  float swing2Limit_ = 40;
  physics_detail::JointRecord* record_ = nullptr;
};

}  // namespace chimera
