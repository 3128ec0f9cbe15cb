/*
 * Checks what callers pass in and hands it on to the physics world, so that NaN and infinity do
 * not reach Bullet from queries, gravity or manual steps. The constructor hooks the service into
 * two frame phases: one steps the world, the other interpolates, then runs the pointer events,
 * then records the body count.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointerEvents.h"

namespace chimera {

namespace {

// An infinite maxDistance passes, because Unlimited is infinity; NaN is the one length refused
// here.
bool UsableRay(Engine& engine, const Vector3& origin, const Vector3& direction, float maxDistance) {
  if (origin.IsFinite() && direction.IsFinite() && !std::isnan(maxDistance)) return true;
  engine.log().Warning("a ray cast got a value that is not a finite number; it hits nothing");
  return false;
}

}  // namespace

Physics::Physics(Engine& engine)
    : world_(std::make_unique<physics_detail::World>(engine)),
      pointerEvents_(std::make_unique<physics_detail::PointerEvents>(engine, *this)) {
  engine.AddHook(
      FramePhase::FixedStep,
      [this, &engine] {
        auto timing = engine.frameStats().Time(FramePart::Physics);
        world_->Step(engine.time().fixedDeltaTime);
      },
      this);
  engine.AddHook(
      FramePhase::PointerEvents,
      [this, &engine] {
        auto timing = engine.frameStats().Time(FramePart::Physics);
        const float step = engine.time().fixedDeltaTime;
        // The share of a fixed step still waiting to be simulated: a backlog of 0.005 s with a
        // step of 0.02 s gives 0.25. A step of zero would divide by zero, so it counts as 1.
        world_->Interpolate(step > 0 ? Mathf::Clamp01(engine.fixedStepBacklog() / step) : 1.0f);
        pointerEvents_->Run();
        engine.frameStats().current().bodies = static_cast<int>(world_->bodyCount());
      },
      this);
}

// Defined here because the header just declares World and PointerEvents, and unique_ptr needs the
// whole types to delete them.
Physics::~Physics() = default;

Vector3 Physics::gravity() const { return world_->gravity(); }

std::vector<Rigidbody*> Physics::Bodies() const { return world_->Bodies(); }

void Physics::SetGravity(const Vector3& value) {
  if (!value.IsFinite()) {
    world_->engine().log().Warning("physics gravity got a value that is not a finite number; it is ignored");
    return;
  }
  world_->SetGravity(value);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, bool hitTriggers) {
  if (!UsableRay(world_->engine(), origin, direction, maxDistance)) return false;
  const Vector3 unit = direction.Normalized();
  // A direction without length or a negative distance is an ordinary miss, without the warning
  // that NaN gets. The length of direction does not scale maxDistance, since the world gets the
  // unit vector.
  if (unit == Vector3::Zero() || maxDistance < 0) return false;
  return world_->Raycast({origin, unit, maxDistance, layerMask, hitTriggers}, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask layerMask, bool hitTriggers) {
  if (!UsableRay(world_->engine(), origin, direction, maxDistance)) return {};
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || maxDistance < 0) return {};
  return world_->RaycastAll({origin, unit, maxDistance, layerMask, hitTriggers});
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, LayerMask layerMask,
                                              bool hitTriggers) {
  if (!centre.IsFinite() || !std::isfinite(radius)) {
    world_->engine().log().Warning("a sphere overlap got a value that is not a finite number; it finds nothing");
    return {};
  }
  // A negative radius finds nothing, silently; a radius of zero still goes to the world.
  if (radius < 0) return {};
  return world_->OverlapSphere(centre, radius, layerMask, hitTriggers);
}

void Physics::Simulate(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    world_->engine().log().Warning("a physics step must last a positive, finite time; it is skipped");
    return;
  }
  if (!world_->Step(seconds))
    world_->engine().log().Warning("a physics step cannot start inside another step or its callbacks; it is skipped");
}

}  // namespace chimera
