#pragma once
// The physics service: one Bullet world with gravity (0, -9.81, 0), stepped at each fixed step
// of the frame. Before a step, kinematic bodies and static colliders take their nodes' poses;
// after it, dynamic bodies move their nodes. Contacts are gathered after the step and handed
// out in a stable order: solid contacts before trigger pairs, each by the order in which their
// colliders joined the world. OnTriggerEnter and OnCollisionEnter go to every component, enabled
// or not, of each collider's object and, when the collider belongs to a body on an ancestor, of
// the body's object too, as long as the object is active. A pair that separates and touches
// again is told again. Changes made by components (enabling, settings, shapes) are gathered and
// applied to the world before the next step or query, never during a step.
//
// Add the service before the objects that use it: components join the world when enabled.
//
// Pointer events, after the fixed steps: a press (not on an overlay) picks the nearest collider
// under the pointer on the main camera, triggers included and layer 2 left out, and the
// collider's own object hears OnPointerDown; every later frame while the pointer is held it
// hears OnPointerDrag, and OnPointerUp on the release wherever the pointer is. The same
// delivery rule as for contacts applies.

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace chimera {

class Collider;
class CharacterJoint;
class Rigidbody;

namespace physics_detail {
class PointerEvents;
class World;
}  // namespace physics_detail

/// The physics service; see the top of this file.
class Physics final : public Service {
 public:
  /// A ray length without end.
  static constexpr float Unlimited = std::numeric_limits<float>::infinity();
  /// The layer that pointer picking leaves out.
  static constexpr int IgnoreRaycastLayer = 2;

  explicit Physics(Engine& engine);
  ~Physics() override;

  /// The pull on every body that uses gravity, in metres per second squared.
  Vector3 gravity() const;
  /// A vector that is not finite is refused with a warning.
  void SetGravity(const Vector3& value);

  /// The nearest collider the ray meets within maxDistance on the masked layers (triggers only
  /// when hitTriggers); false if none. The direction is normalized here.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Unlimited,
               LayerMask layerMask = LayerMask::Everything(), bool hitTriggers = true);
  /// Every collider the ray meets, once each, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Unlimited,
                                     LayerMask layerMask = LayerMask::Everything(), bool hitTriggers = true);
  /// Every collider on the masked layers that intersects the sphere, in the order found.
  std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                       LayerMask layerMask = LayerMask::Everything(), bool hitTriggers = true);

  /// Every enabled Rigidbody, as the world holds them (cheaper than searching the scene).
  std::vector<Rigidbody*> Bodies() const;

  /// One step of the given length now, with its contact callbacks, as each fixed step runs it.
  /// Refused with a warning when called from inside a step or its callbacks.
  void Simulate(float seconds);

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class CharacterJoint;
  physics_detail::World& world() { return *world_; }

  std::unique_ptr<physics_detail::World> world_;
  std::unique_ptr<physics_detail::PointerEvents> pointerEvents_;
};

}  // namespace chimera
