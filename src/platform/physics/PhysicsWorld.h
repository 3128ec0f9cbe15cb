#pragma once
// Private to the physics library: the Bullet world behind the Physics service.
//
// Components join and leave through Add and Remove (from their enable and disable) and report
// changes through the Rebuild calls; all of that only marks records. Prepare brings the Bullet
// side up to date: first the nodes that moved (their watchers queued them), then the structure
// (records dropped, owners resolved, shapes, bodies and joints rebuilt). It runs before every
// step, query and body operation, and never inside a step.

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldRecords.h"

namespace chimera::physics_detail {

/// Accepts only the broadphase pairs that can make events or push bodies.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// What a ray query looks for.
struct RayQuery {
  /// Where the ray starts.
  Vector3 origin;
  /// Of unit length.
  Vector3 direction;
  /// Not negative; may be infinite.
  float maxDistance;
  /// The layers whose colliders count.
  LayerMask layerMask;
  /// Whether triggers count.
  bool hitTriggers;
};

/// The Bullet world and its records; see the top of this file.
class World {
 public:
  /// An empty world with the engine's settings.
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The engine the world belongs to.
  Engine& engine() const { return engine_; }
  /// The rigid bodies that are part of the world.
  size_t bodyCount() const { return bodies_.size(); }
  /// The bodies in the world now, those removed since the last sync left out.
  std::vector<Rigidbody*> Bodies() const;

  // ---- membership and changes ----
  /// The body joins at the next sync (from its OnEnable).
  void Add(Rigidbody& body);
  /// The body leaves at the next sync (from its OnDisable).
  void Remove(Rigidbody& body);
  /// The collider joins at the next sync.
  void Add(Collider& collider);
  /// The collider leaves at the next sync.
  void Remove(Collider& collider);
  /// The joint links its bodies at the next sync.
  void Add(CharacterJoint& joint);
  /// The joint's link goes at the next sync.
  void Remove(CharacterJoint& joint);
  /// The body's shape or kind must be built again.
  void Rebuild(BodyRecord& body);
  /// The collider's shape must be built again.
  void Rebuild(ColliderRecord& collider);
  /// The joint's link must be made again.
  void Rebuild(JointRecord& joint);
  /// Applies the component's settings to a built body at once (or rebuilds it if its kind changed).
  void ApplySettings(BodyRecord& body);
  /// Called by the watchers: the node of the record may have moved.
  void NoteMoved(Link& link, Transform& node);
  /// The body has a MovePosition or MoveRotation for the next step.
  void NoteMove(BodyRecord& body);

  /// Brings the Bullet side up to date with the nodes and the components.
  void Prepare();

  // ---- stepping ----
  /// One step with its contact callbacks; false if refused because a step is running.
  bool Step(float seconds);
  /// Shows interpolating bodies between their last two step poses; alpha in [0, 1].
  void Interpolate(float alpha);

  // ---- settings and queries ----
  /// The pull on bodies that use gravity.
  const Vector3& gravity() const { return gravity_; }
  /// Applies to every body at once.
  void SetGravity(const Vector3& value);
  /// The nearest hit; false for none.
  bool Raycast(const RayQuery& query, RaycastHit& hit);
  /// Every hit, once per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const RayQuery& query);
  /// The colliders touching the sphere, in the order found.
  std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, LayerMask layerMask, bool hitTriggers);

  // ---- bodies ----
  /// Writes a pose to a body's node, keeping the watcher quiet about its own write.
  void WriteNode(BodyRecord& body, const btTransform& pose);
  /// Keeps the speeds within the component's caps and the frozen axes still, and notes the
  /// velocity the body will enter the next step with.
  static void LimitMotion(BodyRecord& body);

 private:
  // Prepare's parts.
  void FollowMovedNodes();
  void FollowBody(BodyRecord& body);
  void FollowCollider(ColliderRecord& collider);
  void MoveWithinBody(ColliderRecord& collider);
  void Sync();
  void TakeOut(BodyRecord& body);
  /// Adds a collision object or rigid body with what the pair filter and contact tracker read.
  void AddObject(btCollisionObject& object, const ColliderRecord* single, bool trigger, const BodyRecord* owner);
  void ListInterpolating();
  void MarkForRebuild(BodyRecord& body);
  void RemoveObject(ColliderRecord& collider);
  void DropDetached();
  void ResolveOwners();
  void BuildStatic(ColliderRecord& collider);
  void BuildBody(BodyRecord& body);
  bool BuildColliderShape(ColliderRecord& collider, bool convexOnly);
  void UpdateWatch(ColliderRecord& collider);
  void SortBodies();
  void PlaceAttached(BodyRecord& body);
  void WakeAround(const btCollisionObject& object);
  btTransform ColliderPose(const ColliderRecord& collider) const;

  // Joints (WorldJoints.cpp).
  void BuildJoints();
  void BuildJoint(JointRecord& joint, BodyRecord& body, BodyRecord* connected);
  void RemoveConstraint(JointRecord& joint);

  // Stepping (WorldStep.cpp).
  void BeforeStep();
  void AfterStep();
  void DispatchContacts();

  // Queries (WorldQueries.cpp).
  void RefreshBounds();
  bool ClipRay(const RayQuery& query, btVector3& from, btVector3& to, float& start, float& length) const;
  void CastRay(const RayQuery& query, std::vector<RaycastHit>& hits, bool nearestOnly);

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  PairFilter filter_;
  btEmptyShape emptyShape_;
  Vector3 gravity_{0, -9.81f, 0};

  // Bodies stay sorted parents first, so that writing a parent's node never moves a child
  // that was written already.
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  /// The bodies that interpolate, in the order of bodies_.
  std::vector<BodyRecord*> interpolating_;
  std::unordered_map<const GameObject*, BodyRecord*> bodyByObject_;
  std::vector<Link*> moved_;
  std::vector<Link*> movedScratch_;
  std::vector<BodyRecord*> pendingMoves_;
  uint32_t nextBodyId_ = 1;
  uint32_t nextColliderId_ = 1;
  uint64_t hierarchyVersion_;
  bool structureDirty_ = false;
  bool ownersDirty_ = false;
  bool jointsDirty_ = false;
  bool orderDirty_ = false;
  bool interpolationDirty_ = false;
  bool boundsStale_ = false;
  bool stepping_ = false;
  const Transform* writingNode_ = nullptr;

  ContactTracker contacts_;
  std::vector<Touch> began_;
};

}  // namespace chimera::physics_detail
