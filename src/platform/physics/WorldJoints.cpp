#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace chimera::physics_detail {

namespace {

/// Columns: the twist axis, the second swing axis, the first swing axis (Bullet's cone-twist
/// twists about its frame's X, swings by its first span about Z and by its second about Y).
btMatrix3x3 JointBasis(const Vector3& axis, const Vector3& swingAxis) {
  btVector3 x = ToBullet(axis);
  x = x.length2() > 1e-12f ? x.normalized() : btVector3(1, 0, 0);
  btVector3 z = ToBullet(swingAxis);
  z -= x * x.dot(z);
  if (z.length2() > 1e-12f) {
    z.normalize();
  } else {
    btVector3 unused;
    btPlaneSpace1(x, z, unused);
  }
  const btVector3 y = z.cross(x);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

void World::RemoveConstraint(JointRecord& joint) {
  if (joint.constraint) world_->removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.body = joint.connected = nullptr;
}

void World::BuildJoints() {
  jointsDirty_ = false;
  for (auto& record : joints_) {
    JointRecord& joint = *record;
    CharacterJoint& component = *joint.component;
    auto own = bodyByObject_.find(&component.gameObject());
    BodyRecord* body = own != bodyByObject_.end() ? own->second : nullptr;
    Rigidbody* connectedComponent = component.connectedBody_.Get();
    BodyRecord* connected = connectedComponent ? connectedComponent->record_ : nullptr;
    // A connected body that was given but is gone or disabled leaves nothing to link to; one
    // never given means a fixed point in the world.
    const bool connectable = !component.connectedBody_.IsAssigned() || connected;
    const bool possible = body && body->body && connectable && body != connected && (!connected || connected->body);
    if (!joint.dirty && joint.constraint && joint.body == body && joint.connected == connected && possible) continue;
    RemoveConstraint(joint);
    if (!possible) {
      if (joint.dirty && !component.gameObject().GetComponent<Rigidbody>()) {
        Warn(component, "there is no Rigidbody on its object to link");
      } else if (joint.dirty && body && body == connected) {
        Warn(component, "it is connected to its own body; nothing is linked");
      }
      // Still waiting for a body: kept dirty only for the reasons worth telling once.
      joint.dirty = false;
      continue;
    }
    BuildJoint(joint, *body, connected);
    joint.dirty = false;
  }
}

void World::BuildJoint(JointRecord& joint, BodyRecord& body, BodyRecord* connected) {
  CharacterJoint& component = *joint.component;
  const Transform& node = *body.node;
  const btTransform bodyPose = NodePose(node);
  btTransform frameA(JointBasis(component.axis(), component.swingAxis()),
                     ToBullet(Vector3::Scale(component.anchor(), node.lossyScale())));
  const btTransform restWorld = bodyPose * frameA;
  const Vector3 anchorWorld = FromBullet(restWorld.getOrigin());
  if (component.autoConfigureConnectedAnchor()) {
    component.connectedAnchor_ = connected ? connected->node->InverseTransformPoint(anchorWorld) : anchorWorld;
  }
  const Vector3 connectedWorld =
      connected ? connected->node->TransformPoint(component.connectedAnchor()) : component.connectedAnchor();
  const btTransform connectedPose = connected ? NodePose(*connected->node) : btTransform::getIdentity();
  const btTransform frameB = connectedPose.inverseTimes(btTransform(restWorld.getBasis(), ToBullet(connectedWorld)));

  // The cone-twist limit is symmetric about its frame: turning body A's frame by minus the
  // middle of the twist range makes [low, high] the allowed range about the rest pose.
  const float low = component.lowTwistLimit();
  const float high = component.highTwistLimit();
  frameA.setBasis(frameA.getBasis() *
                  btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high) * Mathf::Deg2Rad)));

  btRigidBody& other = connected ? *connected->body : btTypedConstraint::getFixedBody();
  auto constraint = std::make_unique<btConeTwistConstraint>(*body.body, other, frameA, frameB);
  constraint->setLimit(component.swing1Limit() * Mathf::Deg2Rad, component.swing2Limit() * Mathf::Deg2Rad,
                       0.5f * (high - low) * Mathf::Deg2Rad);
  // Linked bodies do not collide with each other.
  world_->addConstraint(constraint.get(), true);
  body.body->activate(true);
  if (connected) connected->body->activate(true);
  joint.constraint = std::move(constraint);
  joint.body = &body;
  joint.connected = connected;
}

}  // namespace chimera::physics_detail
