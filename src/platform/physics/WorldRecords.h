#pragma once
// Private to the physics library: what the world keeps for each registered body, collider and
// joint. Bullet objects point at these records (never at components); a record refers to its
// component by reference, and is dropped by the world at its next sync after the component
// leaves, so nothing in Bullet outlives what it stands for.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeBuilder.h"

namespace chimera::physics_detail {

class World;
struct BodyRecord;

/// What sits behind a Bullet object's user pointer: a body's record or a collider's.
struct Link {
  /// Which record the link is.
  enum class Kind : uint8_t { Body, Collider };
  /// Made only as part of a record.
  explicit Link(Kind k) : kind(k) {}
  /// Tells the records apart without a cast.
  Kind kind;
};

struct ColliderRecord final : Link, TransformWatcher {
  ColliderRecord(World& w, Collider& c, uint32_t colliderId);
  void OnTransformChanged(Transform& changed) override;

  World& world;
  Ref<Collider> component;
  Transform* node;
  /// Gives contacts and events their stable order: ids grow as colliders join.
  uint32_t id;
  BodyRecord* owner = nullptr;
  bool trigger = false;
  BuiltShape shape;
  /// Its own Bullet object: static colliders, triggers and triangle meshes of kinematic bodies.
  std::unique_ptr<btCollisionObject> object;
  /// Its pose relative to its owner's body.
  btTransform offset = btTransform::getIdentity();
  /// The node's world matrix when it was last followed, and its scale when the shape was built.
  Matrix4x4 nodeMatrix;
  Vector3 nodeScale;
  bool dirty = true;
  bool detached = false;
  bool queued = false;
  bool watching = false;
  /// Left out because its node's pose was not finite; built again once the node moves.
  bool waitingForPose = false;
};

struct BodyRecord final : Link, TransformWatcher {
  BodyRecord(World& w, Rigidbody& r, uint32_t bodyId);
  void OnTransformChanged(Transform& changed) override;

  World& world;
  Ref<Rigidbody> component;
  Transform* node;
  /// Never 0, which stands for no body in the pair filter.
  uint32_t id;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  /// Every collider that belongs to the body.
  std::vector<ColliderRecord*> colliders;
  /// The solid ones in the body's own shape, by compound child index (or the one whole shape).
  std::vector<ColliderRecord*> shapeColliders;
  /// Some of its colliders have objects of their own, which follow the body.
  bool hasOwnObjects = false;
  Matrix4x4 nodeMatrix;
  Vector3 nodeScale;
  int depth = 0;
  bool builtKinematic = false;
  /// The collision group the body's objects joined the broadphase with.
  int builtGroup = 0;
  bool interpolate = false;
  bool constrained = false;
  /// The component's speed caps, kept here so that each step need not look it up.
  btScalar maxLinearSpeed = 0;
  btScalar maxAngularSpeed = 0;
  bool dirty = true;
  bool detached = false;
  bool queued = false;
  bool wasActive = true;
  /// Left out because its node's pose was not finite; built again once the node moves.
  bool waitingForPose = false;
  /// An interpolating body whose node shows its settled pose already.
  bool settledShown = false;
  /// The velocity the body enters the next step with, and the one it entered the last step
  /// with (what the contacts that began in that step report it met at).
  btVector3 velocityBeforeStep{0, 0, 0};
  btVector3 velocityEnteringLastStep{0, 0, 0};
  btTransform previousPose = btTransform::getIdentity();
  btTransform currentPose = btTransform::getIdentity();
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  btVector3 movePosition{0, 0, 0};
  btQuaternion moveRotation = btQuaternion::getIdentity();

  /// The collider at a shape part, as Bullet reports it in contacts and ray hits; null for none.
  ColliderRecord* ShapeCollider(int partId, int index) const;
};

struct JointRecord {
  JointRecord(World& w, CharacterJoint& j) : world(w), component(&j) {}

  World& world;
  Ref<CharacterJoint> component;
  std::unique_ptr<btConeTwistConstraint> constraint;
  /// The bodies the constraint links now; connected is null for a fixed point.
  BodyRecord* body = nullptr;
  BodyRecord* connected = nullptr;
  bool dirty = true;
  bool detached = false;
};

/// The collider behind a Bullet object at a shape part; null for none.
ColliderRecord* ColliderAt(const btCollisionObject& object, int partId, int index);

}  // namespace chimera::physics_detail
