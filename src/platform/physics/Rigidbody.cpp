/*
 * Holds a body's settings and passes changes and motion commands on to Bullet through record_, the
 * link to the physics world. Setters refuse values that are not finite, store what they accept in
 * the component's fields and then have the world apply them, so a body outside the world still
 * keeps its settings. Motion commands call Prepare before touching the Bullet body and have no
 * effect on kinematic ones. Moves are different: they leave a target in the record for the world,
 * or go straight to the node when there is no record.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace chimera {

using physics_detail::AcceptFinite;
using physics_detail::FromBullet;
using physics_detail::ResetIfNotFinite;
using physics_detail::ToBullet;
using physics_detail::Warn;

namespace {

// Bullet takes a mass of 0 to mean a static body, so the lower bound stays above it: SetMass(0)
// stores 1e-7.
constexpr float kMinimumMass = 1e-7f;
constexpr float kMaximumMass = 1e9f;

}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  // Runs before the body joins, so that the world starts from usable values.
  CheckValues();
  if (Physics* physics = engine().FindService<Physics>()) physics->world().Add(*this);
}

void Rigidbody::OnDisable() {
  // Leaves through the record's own world, so no service lookup is needed; a body that never
  // joined has nothing to undo.
  if (record_) record_->world.Remove(*this);
}

void Rigidbody::CheckValues() {
  // The finite checks come before the clamps because fmax drops a NaN: a NaN speed cap would turn
  // into 0 and hold the body still instead of going back to 500.
  ResetIfNotFinite(*this, "mass", mass_, 1);
  ResetIfNotFinite(*this, "drag", drag_, 0);
  ResetIfNotFinite(*this, "angularDrag", angularDrag_, 0.05f);
  ResetIfNotFinite(*this, "maxLinearVelocity", maxLinearVelocity_, 500);
  ResetIfNotFinite(*this, "maxAngularVelocity", maxAngularVelocity_, 50);
  mass_ = Mathf::Clamp(mass_, kMinimumMass, kMaximumMass);
  drag_ = std::fmax(drag_, 0.0f);
  angularDrag_ = std::fmax(angularDrag_, 0.0f);
  maxLinearVelocity_ = std::fmax(maxLinearVelocity_, 0.0f);
  maxAngularVelocity_ = std::fmax(maxAngularVelocity_, 0.0f);
  if (!velocity_.IsFinite()) velocity_ = {};
  if (!angularVelocity_.IsFinite()) angularVelocity_ = {};
}

void Rigidbody::SettingsChanged() {
  // The world gets only the record, so a setter must write its field before calling this. Without
  // a record the field simply keeps the value.
  if (record_) record_->world.ApplySettings(*record_);
}

void Rigidbody::SetMass(float value) {
  if (!AcceptFinite(*this, "SetMass", value)) return;
  mass_ = Mathf::Clamp(value, kMinimumMass, kMaximumMass);
  SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
  if (!AcceptFinite(*this, "SetDrag", value)) return;
  drag_ = std::fmax(value, 0.0f);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  if (!AcceptFinite(*this, "SetAngularDrag", value)) return;
  angularDrag_ = std::fmax(value, 0.0f);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
  isKinematic_ = value;
  SettingsChanged();
}

void Rigidbody::SetCollisionGroup(int group) {
  collisionGroup_ = group;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  SettingsChanged();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation value) {
  interpolation_ = value;
  SettingsChanged();
}

void Rigidbody::SetMaxLinearVelocity(float value) {
  if (!AcceptFinite(*this, "SetMaxLinearVelocity", value)) return;
  maxLinearVelocity_ = std::fmax(value, 0.0f);
  SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float value) {
  if (!AcceptFinite(*this, "SetMaxAngularVelocity", value)) return;
  maxAngularVelocity_ = std::fmax(value, 0.0f);
  SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
  // Bullet holds the live value while a body exists; velocity_ can be older, since steps and
  // forces do not write to it here.
  return record_ && record_->body ? FromBullet(record_->body->getLinearVelocity()) : velocity_;
}

Vector3 Rigidbody::angularVelocity() const {
  return record_ && record_->body ? FromBullet(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (!AcceptFinite(*this, "SetVelocity", value)) return;
  velocity_ = value;
  // A body not built yet starts with velocity_ when it is.
  if (!record_ || !record_->body) return;
  // Prepare can change what the record holds, so the body is tested again afterwards.
  record_->world.Prepare();
  if (!record_->body || isKinematic_) return;
  record_->body->setLinearVelocity(ToBullet(value));
  // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
  // it.
  record_->body->activate(true);
  physics_detail::World::LimitMotion(*record_);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (!AcceptFinite(*this, "SetAngularVelocity", value)) return;
  angularVelocity_ = value;
  if (!record_ || !record_->body) return;
  record_->world.Prepare();
  if (!record_->body || isKinematic_) return;
  record_->body->setAngularVelocity(ToBullet(value));
  record_->body->activate(true);
  physics_detail::World::LimitMotion(*record_);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!AcceptFinite(*this, "AddForce", force) || !record_) return;
  record_->world.Prepare();
  // Fetched only after Prepare, so the pointer is not one from before it. A force given without a
  // record is dropped, not saved for later.
  btRigidBody* body = record_->body.get();
  if (!body || isKinematic_) return;
  const btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, and multiplying first cancels that. With mass 4 and
      // value 2, Force accelerates the body by 0.5 and Acceleration by 2.
      body->applyCentralForce(value * mass_);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses the linear factor that Bullet applies to forces and impulses,
      // so it is applied here; an axis with factor 0 gains nothing.
      body->setLinearVelocity(body->getLinearVelocity() + value * body->getLinearFactor());
      break;
  }
  body->activate(true);
  physics_detail::World::LimitMotion(*record_);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, ForceMode mode) {
  if (!AcceptFinite(*this, "AddExplosionForce force", force) ||
      !AcceptFinite(*this, "AddExplosionForce centre", centre) ||
      !AcceptFinite(*this, "AddExplosionForce radius", radius)) {
    return;
  }
  // Past this point a negative radius would act like radius 0 and push at full force from any
  // distance.
  if (radius < 0) {
    Warn(*this, "AddExplosionForce got a negative radius; it is ignored");
    return;
  }
  const Vector3 away = transform().position() - centre;
  const float distance = away.Magnitude();
  if (radius > 0 && distance >= radius) return;
  // With force 100 and radius 10, a body 4 away gets 100 * (1 - 0.4) = 60. The return above keeps
  // the factor from going negative, which would pull the body inwards.
  const float strength = radius > 0 ? force * (1 - distance / radius) : force;
  // Dividing by a distance near zero would give no usable direction, hence the fixed one.
  const Vector3 direction = distance > Mathf::Epsilon ? away / distance : Vector3::Up();
  AddForce(direction * strength, mode);
}

bool Rigidbody::IsSleeping() const {
  return record_ && record_->body && !isKinematic_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!record_) return;
  record_->world.Prepare();
  btRigidBody* body = record_->body.get();
  if (!body || isKinematic_) return;
  // Cleared so that the body does not resume its old motion when something wakes it.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  physics_detail::World::LimitMotion(*record_);
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!record_) return;
  record_->world.Prepare();
  if (record_->body && !isKinematic_) record_->body->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!AcceptFinite(*this, "MovePosition", position)) return;
  if (!record_) {
    transform().SetPosition(position);
    return;
  }
  record_->movePosition = ToBullet(position);
  // A separate flag is needed because every position, the origin included, is a valid target.
  // Another call before the target is used replaces it.
  record_->hasMovePosition = true;
  record_->world.NoteMove(*record_);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!AcceptFinite(*this, "MoveRotation", rotation)) return;
  if (!record_) {
    transform().SetRotation(rotation);
    return;
  }
  // Bullet expects rotations as unit quaternions, so the length is taken out here. Position and
  // rotation have their own flags, so either can be requested alone.
  record_->moveRotation = ToBullet(rotation.Normalized());
  record_->hasMoveRotation = true;
  record_->world.NoteMove(*record_);
}

}  // namespace chimera
