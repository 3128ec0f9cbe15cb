#pragma once
// A body the physics step moves (dynamic) or that follows its node (kinematic). Its shape is
// made of the solid colliders on its own object and on the descendants that have no nearer
// body; its centre of mass is its node's origin. Settings changed at run time take effect at
// once. Values that are not finite are refused with a warning and never reach the solver, and
// speeds are capped at maxLinearVelocity and maxAngularVelocity.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

namespace chimera {

namespace physics_detail {
struct BodyRecord;
class World;
}  // namespace physics_detail

/// World axes a body may not move along or turn about; the flags combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation
};

/// Both sets of frozen axes.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
/// The frozen axes the two have in common.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
/// True if every axis of flags is frozen in constraints.
constexpr bool HasConstraints(RigidbodyConstraints constraints, RigidbodyConstraints flags) {
  return (constraints & flags) == flags;
}

/// Whether a dynamic body's node shows the pose of the last step or blends toward it in between.
enum class RigidbodyInterpolation { None, Interpolate };

/// A rigid body on its object; see the top of this file.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  /// In kilograms, kept within [1e-7, 1e9].
  float mass() const { return mass_; }
  /// Clamped into [1e-7, 1e9].
  void SetMass(float value);
  /// Slows the body by a factor 1 / (1 + drag * step) each step; not negative.
  float drag() const { return drag_; }
  /// Negative values count as 0.
  void SetDrag(float value);
  /// Slows the turning as drag slows the motion.
  float angularDrag() const { return angularDrag_; }
  /// Negative values count as 0.
  void SetAngularDrag(float value);
  /// Whether the world's gravity pulls the body.
  bool useGravity() const { return useGravity_; }
  /// Takes effect at once.
  void SetUseGravity(bool value);
  /// A kinematic body follows its node (or MovePosition) and is not pushed by anything.
  bool isKinematic() const { return isKinematic_; }
  /// Takes effect at once; a body turning dynamic keeps the velocity it was moved at.
  void SetIsKinematic(bool value);
  /// The world axes the body may not move along or turn about.
  RigidbodyConstraints constraints() const { return constraints_; }
  /// Freezing an axis also stops any motion along it at once.
  void SetConstraints(RigidbodyConstraints value);
  /// Whether the node blends between step poses.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  /// Takes effect from the next frame.
  void SetInterpolation(RigidbodyInterpolation value);
  /// The cap on the speed, in metres per second.
  float maxLinearVelocity() const { return maxLinearVelocity_; }
  /// Negative values count as 0.
  void SetMaxLinearVelocity(float value);
  /// The cap on the turning speed, in radians per second.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  /// Negative values count as 0.
  void SetMaxAngularVelocity(float value);

  /// Bodies of one nonzero group never touch one another, whatever their colliders: the parts of
  /// a ragdoll hang inside each other. 0, the default, is a group of the body alone.
  int collisionGroup() const { return collisionGroup_; }
  /// Takes effect at once.
  void SetCollisionGroup(int group);

  /// In metres per second; a kinematic body reports the speed its node moved it at.
  Vector3 velocity() const;
  /// Ignored by kinematic bodies; frozen axes and the cap apply.
  void SetVelocity(const Vector3& value);
  /// In radians per second about each world axis.
  Vector3 angularVelocity() const;
  /// Ignored by kinematic bodies; frozen axes and the cap apply.
  void SetAngularVelocity(const Vector3& value);

  /// Pushes a dynamic body at its centre of mass; kinematic bodies ignore forces.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Pushes along the direction from centre to the body with force * (1 - d / radius), where d
  /// is the distance between them; nothing beyond radius, full force everywhere for radius 0,
  /// straight up for a body at the centre.
  void AddExplosionForce(float force, const Vector3& centre, float radius, ForceMode mode = ForceMode::Force);

  /// A sleeping body is left out of the step until something touches or wakes it.
  bool IsSleeping() const;
  /// Stops the body and puts it to sleep.
  void Sleep();
  /// Takes the body into the next step even if nothing touches it.
  void WakeUp();
  /// Carries a kinematic body to position during the next step (touching bodies feel the
  /// motion) and its node with it; a dynamic body is placed there.
  void MovePosition(const Vector3& position);
  /// Turns the body like MovePosition moves it.
  void MoveRotation(const Quaternion& rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterPhysicsTypes();
  friend class physics_detail::World;
  /// Replaces loaded values that cannot be used, with a warning for each.
  void CheckValues();
  void SettingsChanged();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  int collisionGroup_ = 0;
  float maxLinearVelocity_ = 500;
  float maxAngularVelocity_ = 50;
  // The velocities while the body is out of the world; it starts with them when it joins.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace chimera
