#pragma once
// Links the body on its own object to a connected body (or to a fixed point in the world when none
// is given) at an anchor, letting it twist about axis and swing about swingAxis and about the axis
// square to both, within limits in degrees. The pose the bodies have when the joint is made is its
// rest pose. The link goes with the component or with either body (a connected body that is
// destroyed leaves the joint with nothing to hang on), and is away while either is disabled.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Rigidbody;

namespace physics_detail {
struct JointRecord;
class World;
}  // namespace physics_detail

/// A joint on its object; see the top of this file.
class CharacterJoint final : public Component {
 public:
  ~CharacterJoint() override;

  /// The body this one hangs on; null for a fixed point in the world or a body that is gone.
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  /// Links to this body from now on; null links to a fixed point in the world.
  void SetConnectedBody(Rigidbody* body);
  /// In this node's space (scaled with the node).
  const Vector3& anchor() const { return anchor_; }
  /// Makes the link again at the new anchor.
  void SetAnchor(const Vector3& value);
  /// The twist axis, in this node's space.
  const Vector3& axis() const { return axis_; }
  /// Makes the link again about the new axis.
  void SetAxis(const Vector3& value);
  /// The first swing axis, in this node's space.
  const Vector3& swingAxis() const { return swingAxis_; }
  /// Makes the link again about the new swing axis.
  void SetSwingAxis(const Vector3& value);
  /// In the connected body's node space, or a world point without a connected body.
  const Vector3& connectedAnchor() const { return connectedAnchor_; }
  /// Used while autoConfigureConnectedAnchor is off.
  void SetConnectedAnchor(const Vector3& value);
  /// While set, connectedAnchor is derived from the poses whenever the link is made.
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  /// Setting it after clearing it derives the connected anchor anew from the poses of that moment.
  void SetAutoConfigureConnectedAnchor(bool value);
  /// The lower twist limit in degrees, within [-180, 180].
  float lowTwistLimit() const { return lowTwistLimit_; }
  /// The upper twist limit in degrees, within [-180, 180].
  float highTwistLimit() const { return highTwistLimit_; }
  /// Both twist limits at once, in either order.
  void SetTwistLimits(float low, float high);
  /// The swing limit about swingAxis in degrees, within [0, 177].
  float swing1Limit() const { return swing1Limit_; }
  /// The swing limit about the axis square to axis and swingAxis, in degrees.
  float swing2Limit() const { return swing2Limit_; }
  /// Both swing limits at once.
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
