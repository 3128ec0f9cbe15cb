/*
 * Holds a joint's settings and keeps the physics world's link in step with them. Enabling repairs
 * the loaded values and then registers the joint; disabling removes it. While record_ is set, an
 * accepted change is stored first and then has the link made again; without a record it is only
 * stored, ready for the next enabling.
 */
#include "platform/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace chimera {

using physics_detail::AcceptFinite;
using physics_detail::ResetIfNotFinite;

namespace {

constexpr float kMaximumTwist = 180;
constexpr float kMaximumSwing = 177;

}  // namespace

CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() {
  CheckValues();
  if (Physics* physics = engine().FindService<Physics>()) physics->world().Add(*this);
}

void CharacterJoint::OnDisable() {
  // A joint that was not added has no record, so there is nothing to remove.
  if (record_) record_->world.Remove(*this);
}

void CharacterJoint::CheckValues() {
  ResetIfNotFinite(*this, "anchor", anchor_, {});
  ResetIfNotFinite(*this, "axis", axis_, {1, 0, 0});
  ResetIfNotFinite(*this, "swingAxis", swingAxis_, {0, 1, 0});
  ResetIfNotFinite(*this, "connectedAnchor", connectedAnchor_, {});
  ResetIfNotFinite(*this, "lowTwistLimit", lowTwistLimit_, -20);
  ResetIfNotFinite(*this, "highTwistLimit", highTwistLimit_, 70);
  ResetIfNotFinite(*this, "swing1Limit", swing1Limit_, 40);
  ResetIfNotFinite(*this, "swing2Limit", swing2Limit_, 40);
  // Clamping follows the finite checks because a NaN compares false with both bounds and could
  // slip through.
  lowTwistLimit_ = Mathf::Clamp(lowTwistLimit_, -kMaximumTwist, kMaximumTwist);
  highTwistLimit_ = Mathf::Clamp(highTwistLimit_, -kMaximumTwist, kMaximumTwist);
  // A loaded pair in the wrong order is turned round: 70 and -20 become -20 and 70.
  if (lowTwistLimit_ > highTwistLimit_) std::swap(lowTwistLimit_, highTwistLimit_);
  swing1Limit_ = Mathf::Clamp(swing1Limit_, 0.0f, kMaximumSwing);
  swing2Limit_ = Mathf::Clamp(swing2Limit_, 0.0f, kMaximumSwing);
}

void CharacterJoint::Changed() {
  if (record_) record_->world.Rebuild(*record_);
}

// Null is accepted, and setting the same body again still makes the link again.
void CharacterJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  Changed();
}

void CharacterJoint::SetAnchor(const Vector3& value) {
  if (!AcceptFinite(*this, "SetAnchor", value)) return;
  anchor_ = value;
  Changed();
}

void CharacterJoint::SetAxis(const Vector3& value) {
  if (!AcceptFinite(*this, "SetAxis", value)) return;
  axis_ = value;
  Changed();
}

void CharacterJoint::SetSwingAxis(const Vector3& value) {
  if (!AcceptFinite(*this, "SetSwingAxis", value)) return;
  swingAxis_ = value;
  Changed();
}

void CharacterJoint::SetConnectedAnchor(const Vector3& value) {
  if (!AcceptFinite(*this, "SetConnectedAnchor", value)) return;
  connectedAnchor_ = value;
  Changed();
}

void CharacterJoint::SetAutoConfigureConnectedAnchor(bool value) {
  if (value == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = value;
  // Switching it on derives the anchor anew when the link is made again.
  Changed();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
  // Both values are tested before either is stored, so a refused call leaves the old pair whole.
  // Given 200 and -30, sorting and clamping store -30 and 180.
  if (!AcceptFinite(*this, "SetTwistLimits", low) || !AcceptFinite(*this, "SetTwistLimits", high)) return;
  lowTwistLimit_ = Mathf::Clamp(std::min(low, high), -kMaximumTwist, kMaximumTwist);
  highTwistLimit_ = Mathf::Clamp(std::max(low, high), -kMaximumTwist, kMaximumTwist);
  Changed();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  if (!AcceptFinite(*this, "SetSwingLimits", swing1) || !AcceptFinite(*this, "SetSwingLimits", swing2)) return;
  // The two limits belong to different axes, so they are clamped but not sorted: -10 and 200
  // become 0 and 177.
  swing1Limit_ = Mathf::Clamp(swing1, 0.0f, kMaximumSwing);
  swing2Limit_ = Mathf::Clamp(swing2, 0.0f, kMaximumSwing);
  Changed();
}

}  // namespace chimera
