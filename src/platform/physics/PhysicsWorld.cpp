/*
 * Mirrors scene bodies, colliders and joints into a Bullet world through one record per component.
 * Component calls mostly set dirty flags or queue moved nodes; Prepare then follows the moved
 * nodes and lets Sync free, regroup and rebuild what was marked. Colliders without a body become
 * static objects, while those of a body are merged into its shape or carried along as separate
 * objects. Bullet holds raw pointers to shapes and records, so the code takes objects out of the
 * world before it frees what they use. A body's Bullet object survives rebuilds and so keeps its
 * velocity.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Rigidbody.h"

namespace chimera::physics_detail {

namespace {

// PairFilter reads only the broadphase proxies, which Bullet has at hand: a proxy's group holds
// these flags and its mask the id of the object's body (0 for a static collider).
constexpr int kTrigger = 1;
constexpr int kHasBody = 2;
// Set for bodies that are not kinematic. Without this flag on either side, a solid pair is
// rejected, since neither object could be pushed.
constexpr int kDynamic = 4;
// Bullet's user index of an object whose shape is a whole collider holds the collider's id, and
// the second index whether it is a trigger; compound bodies and bodies without solid colliders
// have no id there.
constexpr int kNoSingleCollider = -1;
// Bodies slower than this for two seconds fall asleep.
constexpr btScalar kSleepLinear = 0.25f;
constexpr btScalar kSleepAngular = 0.25f;
// Six solver iterations per step, as game engines usually settle for (Bullet's own default is 10).
constexpr int kSolverIterations = 6;

// Compares bits, not values: 0 and -0 count as different, and a matrix holding the same NaN bits
// counts as unchanged.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// The tolerance is relative to a but never below 1e-5, so 100 may differ by 0.001 while 0.5 may
// differ by 0.00001. This keeps rounding in the world scale from causing costly shape rebuilds.
bool SameScale(const Vector3& a, const Vector3& b) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-5f * std::fmax(1.0f, std::fabs(a[i]))) return false;
  }
  return true;
}

// A quaternion and its negative are the same rotation, hence the absolute value of w.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && btFabs(t.getRotation().getW()) > 1 - 1e-6f;
}

// Bullet slows by (1 - damping)^dt each step; drag slows by 1 / (1 + drag * dt).
btScalar DragToDamping(float drag, float step) {
  // Solving (1 - damping)^step = 1 / (1 + drag * step) gives the formula below. With drag 1 and
  // step 0.02, one step must keep 1 / 1.02 = 0.980 of the speed; 0.980^50 is about 0.371, so the
  // damping is about 0.629. The early return also avoids dividing by a zero step.
  if (drag <= 0 || step <= 0) return 0;
  return btClamped(1 - std::pow(1 / (1 + drag * step), 1 / step), 0.0f, 1.0f);
}

// Bullet multiplies motion by these factors per axis: 0 freezes an axis and 1 leaves it free.
// Freezing just y gives (1, 0, 1).
btVector3 Factors(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
  return {HasConstraints(constraints, x) ? 0.0f : 1.0f, HasConstraints(constraints, y) ? 0.0f : 1.0f,
          HasConstraints(constraints, z) ? 0.0f : 1.0f};
}

}  // namespace

// ---- records --------------------------------------------------------------------------------

ColliderRecord::ColliderRecord(World& w, Collider& c, uint32_t colliderId)
    : Link(Kind::Collider), world(w), component(&c), node(&c.transform()), id(colliderId) {}

void ColliderRecord::OnTransformChanged(Transform& changed) { world.NoteMoved(*this, changed); }

BodyRecord::BodyRecord(World& w, Rigidbody& r, uint32_t bodyId)
    : Link(Kind::Body), world(w), component(&r), node(&r.transform()), id(bodyId) {}

void BodyRecord::OnTransformChanged(Transform& changed) { world.NoteMoved(*this, changed); }

// Turns the child index Bullet reports into a collider. This works because BuildBody adds the
// compound's children in the order of shapeColliders, so that list must not be reordered without a
// rebuild. Without a compound, the lone collider is the whole shape and the indices are ignored.
ColliderRecord* BodyRecord::ShapeCollider(int partId, int index) const {
  if (!compound) return shapeColliders.empty() ? nullptr : shapeColliders.front();
  // Compound children report part -1 and their child index.
  if (partId != -1 || index < 0 || static_cast<size_t>(index) >= shapeColliders.size()) return nullptr;
  return shapeColliders[static_cast<size_t>(index)];
}

ColliderRecord* ColliderAt(const btCollisionObject& object, int partId, int index) {
  // User pointers are stored as Link*, not as the derived record, so the cast back from void* must
  // name Link first; kind then tells which record it is.
  auto* link = static_cast<Link*>(object.getUserPointer());
  if (!link) return nullptr;
  if (link->kind == Link::Kind::Collider) return static_cast<ColliderRecord*>(link);
  return static_cast<BodyRecord*>(link)->ShapeCollider(partId, index);
}

// Equal nonzero masks mean the same body or collision group, and never pair. A trigger pairs with
// anything as long as one side has a body, even a kinematic one. Solid pairs need a dynamic side,
// so kinematic against static is dropped. Static colliders have mask 0, which is exempt from the
// first test, but two of them fail both later ones.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const int body = proxy0->m_collisionFilterMask;
  if (body != 0 && body == proxy1->m_collisionFilterMask) return false;
  const int either = proxy0->m_collisionFilterGroup | proxy1->m_collisionFilterGroup;
  if (either & kTrigger) return (either & kHasBody) != 0;
  return (either & kDynamic) != 0;
}

// Detached records stay in bodies_ until the next sync, and their component may no longer be used,
// so they are skipped before the dereference.
std::vector<Rigidbody*> World::Bodies() const {
  std::vector<Rigidbody*> found;
  found.reserve(bodies_.size());
  for (const auto& body : bodies_)
    if (!body->detached) found.push_back(&*body->component);
  return found;
}

void World::AddObject(btCollisionObject& object, const ColliderRecord* single, bool trigger, const BodyRecord* owner) {
  object.setUserIndex(single ? static_cast<int>(single->id) : kNoSingleCollider);
  object.setUserIndex2(trigger ? 1 : 0);
  const int group =
      (trigger ? kTrigger : 0) | (owner ? kHasBody : 0) | (owner && !owner->builtKinematic ? kDynamic : 0);
  // Objects of one mask never meet: those of one body, or of one group of bodies.
  const int mask = !owner ? 0 : owner->builtGroup != 0 ? -owner->builtGroup : static_cast<int>(owner->id);
  if (btRigidBody* body = btRigidBody::upcast(&object))
    world_->addRigidBody(body, group, mask);
  else
    world_->addCollisionObject(&object, group, mask);
}

// ---- the world --------------------------------------------------------------------------------

World::World(Engine& engine) : engine_(engine), hierarchyVersion_(engine.hierarchyVersion()) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(ToBullet(gravity_));
  world_->getSolverInfo().m_numIterations = kSolverIterations;
  // Resting and static objects keep their bounds; whatever moves updates its own.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

// Empties the Bullet world while all its parts still exist. Constraints go first because they
// refer to bodies. Clearing record_ in the components makes a later Remove return early instead of
// reaching into freed records. Detached records gave up their watcher and their component link in
// Remove already.
World::~World() {
  for (auto& joint : joints_) {
    RemoveConstraint(*joint);
    if (CharacterJoint* component = joint->component.Get()) component->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    TakeOut(*body);
    if (body->detached) continue;
    body->node->RemoveWatcher(*body);
    if (Rigidbody* component = body->component.Get()) component->record_ = nullptr;
  }
  for (auto& collider : colliders_) {
    RemoveObject(*collider);
    if (collider->detached) continue;
    if (collider->watching) collider->node->RemoveWatcher(*collider);
    if (Collider* component = collider->component.Get()) component->record_ = nullptr;
  }
}

void World::Add(Rigidbody& body) {
  GameObject& object = body.gameObject();
  // One body per object: a second one gets no record.
  if (bodyByObject_.count(&object)) {
    Warn(body, "the object already has a Rigidbody; this one is left out of the physics world");
    return;
  }
  auto record = std::make_unique<BodyRecord>(*this, body, nextBodyId_++);
  body.record_ = record.get();
  bodyByObject_[&object] = record.get();
  record->node->AddWatcher(*record);
  record->nodeMatrix = record->node->localToWorldMatrix();
  bodies_.push_back(std::move(record));
  structureDirty_ = ownersDirty_ = jointsDirty_ = orderDirty_ = true;
}

// Cuts the ties to the component at once but leaves the Bullet body in the world until the next
// sync frees it. The saved velocities are put back by BuildBody when a new record is first built.
void World::Remove(Rigidbody& body) {
  BodyRecord* record = body.record_;
  if (!record) return;
  // A body that comes back later starts with the motion it had.
  if (record->body) {
    body.velocity_ = FromBullet(record->body->getLinearVelocity());
    body.angularVelocity_ = FromBullet(record->body->getAngularVelocity());
  }
  body.record_ = nullptr;
  record->detached = true;
  record->node->RemoveWatcher(*record);
  // Erased now rather than at the sync, so that another Rigidbody on the same object can join
  // before then.
  bodyByObject_.erase(&body.gameObject());
  // The record is freed at the next sync, so a pending move must not keep a pointer to it.
  std::erase(pendingMoves_, record);
  structureDirty_ = ownersDirty_ = jointsDirty_ = true;
}

// No watcher is added here: whether the collider needs one depends on its owner, which is known
// only after ResolveOwners, so UpdateWatch decides.
void World::Add(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>(*this, collider, nextColliderId_++);
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  structureDirty_ = ownersDirty_ = true;
}

// The shape may still be in use by a Bullet object, so the record keeps it until DropDetached has
// taken that object, or the owning body, out of the world.
void World::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  collider.record_ = nullptr;
  record->detached = true;
  if (record->watching) record->node->RemoveWatcher(*record);
  record->watching = false;
  structureDirty_ = true;
}

void World::Add(CharacterJoint& joint) {
  auto record = std::make_unique<JointRecord>(*this, joint);
  joint.record_ = record.get();
  joints_.push_back(std::move(record));
  structureDirty_ = jointsDirty_ = true;
}

void World::Remove(CharacterJoint& joint) {
  JointRecord* record = joint.record_;
  if (!record) return;
  joint.record_ = nullptr;
  record->detached = true;
  structureDirty_ = jointsDirty_ = true;
}

// Marks only, so several changes before the next sync cost one rebuild. Inside Sync,
// MarkForRebuild is used instead, as there the body must also leave the world right away.
void World::Rebuild(BodyRecord& body) {
  body.dirty = true;
  structureDirty_ = true;
}

void World::Rebuild(ColliderRecord& collider) {
  collider.dirty = true;
  structureDirty_ = true;
}

void World::Rebuild(JointRecord& joint) {
  joint.dirty = true;
  structureDirty_ = jointsDirty_ = true;
}

void World::NoteMoved(Link& link, Transform& node) {
  // WriteNode sets writingNode_ during its write; without this test, the simulation's own result
  // would queue the record as if someone had moved the node.
  if (&node == writingNode_) return;
  bool& queued =
      link.kind == Link::Kind::Body ? static_cast<BodyRecord&>(link).queued : static_cast<ColliderRecord&>(link).queued;
  // The flag keeps a record in moved_ at most once, however often its node changes, and is cleared
  // by FollowBody or FollowCollider.
  if (queued) return;
  queued = true;
  moved_.push_back(&link);
}

void World::NoteMove(BodyRecord& body) {
  // A body with both a new position and a new rotation must be listed once.
  if (std::find(pendingMoves_.begin(), pendingMoves_.end(), &body) == pendingMoves_.end())
    pendingMoves_.push_back(&body);
}

// Bodies are flagged to ignore the world's gravity, so setting it on the Bullet world is not
// enough: each built body gets its own value again through ApplySettings, which also wakes the
// dynamic ones. Dirty bodies pick it up in BuildBody.
void World::SetGravity(const Vector3& value) {
  gravity_ = value;
  world_->setGravity(ToBullet(value));
  for (auto& body : bodies_) {
    if (body->body && !body->detached && !body->dirty) ApplySettings(*body);
  }
}

// ---- following nodes ------------------------------------------------------------------------

void World::Prepare() {
  FollowMovedNodes();
  Sync();
}

void World::FollowMovedNodes() {
  if (moved_.empty()) return;
  // Swapping lets a move noted during the loop go into the other list without disturbing the
  // iteration, and lets both lists keep their storage. Prepare calls this before Sync, so queued
  // records that were detached meanwhile are not freed yet and can be skipped by their flag.
  movedScratch_.swap(moved_);
  for (Link* link : movedScratch_) {
    if (link->kind == Link::Kind::Body)
      FollowBody(static_cast<BodyRecord&>(*link));
    else
      FollowCollider(static_cast<ColliderRecord&>(*link));
  }
  movedScratch_.clear();
}

void World::FollowBody(BodyRecord& body) {
  body.queued = false;
  // A body waiting to be built takes its node's pose when it is.
  if (body.detached || body.dirty) return;
  // The body was left out because its pose was not finite; a move is the chance to try building it
  // again.
  if (body.waitingForPose) {
    Rebuild(body);
    return;
  }
  if (!body.body) return;
  const Matrix4x4& matrix = body.node->localToWorldMatrix();
  if (SameMatrix(matrix, body.nodeMatrix)) return;
  // Stored before the finite check, so that a bad pose is reported once and not again for each
  // notice with the same matrix.
  body.nodeMatrix = matrix;
  if (!PoseIsFinite(*body.node)) {
    Warn(*body.component, "its node's pose is not a finite number; the body stays where it was");
    return;
  }
  // Scale is baked into the shapes, as Bullet transforms carry none, so a new scale needs new
  // shapes and not just a new pose.
  if (!SameScale(body.node->lossyScale(), body.nodeScale)) {
    Rebuild(body);
    return;
  }
  const btTransform pose = NodePose(*body.node);
  if (body.builtKinematic) {
    // The solver sees the motion from the last step's pose as the body's velocity.
    body.body->setWorldTransform(pose);
  } else {
    body.body->setCenterOfMassTransform(pose);
    body.body->activate(true);
    // Both poses are set to the new one so that interpolation does not slide the body from its old
    // place across the jump.
    body.previousPose = body.currentPose = pose;
    body.settledShown = true;
  }
  world_->updateSingleAabb(body.body.get());
  PlaceAttached(body);
}

// Moves a collider that has its own watcher: a static one, or one on a different node from its
// body. Colliders on the body's own node are handled by FollowBody.
void World::FollowCollider(ColliderRecord& collider) {
  collider.queued = false;
  if (collider.detached || collider.dirty || !collider.watching) return;
  if (collider.waitingForPose) {
    Rebuild(collider);
    return;
  }
  const Matrix4x4& matrix = collider.node->localToWorldMatrix();
  if (SameMatrix(matrix, collider.nodeMatrix)) return;
  collider.nodeMatrix = matrix;
  if (!PoseIsFinite(*collider.node)) {
    Warn(*collider.component, "its node's pose is not a finite number; the collider stays where it was");
    return;
  }
  if (!SameScale(collider.node->lossyScale(), collider.nodeScale)) {
    Rebuild(collider);
    return;
  }
  if (collider.owner) {
    MoveWithinBody(collider);
    return;
  }
  if (!collider.object) return;
  // Called before and after the move, since WakeAround looks at the object's current transform:
  // first for bodies resting on the old place, then for those at the new one.
  WakeAround(*collider.object);
  collider.object->setWorldTransform(ColliderPose(collider));
  world_->updateSingleAabb(collider.object.get());
  WakeAround(*collider.object);
}

void World::MoveWithinBody(ColliderRecord& collider) {
  // Only a change relative to the body matters: an animated limb under a kinematic body, say.
  BodyRecord& owner = *collider.owner;
  // Uses the body's node rather than its Bullet pose, because an interpolated node may be shown
  // behind the simulation. If the body is at x = 10 and the collider at x = 12, the offset is 2;
  // when both move by 5 it is still 2, and nothing needs to be done.
  const btTransform relative = NodePose(*owner.node).inverseTimes(ColliderPose(collider));
  const bool samePlace = (relative.getOrigin() - collider.offset.getOrigin()).length2() < 1e-10f &&
                         btFabs(relative.getRotation().dot(collider.offset.getRotation())) > 1 - 1e-7f;
  // A body outside the world is skipped, as BuildBody works out the offsets afresh.
  if (samePlace || !owner.body || !owner.body->getBroadphaseHandle()) return;
  collider.offset = relative;
  if (collider.object) {
    PlaceAttached(owner);
    return;
  }
  const auto part = std::find(owner.shapeColliders.begin(), owner.shapeColliders.end(), &collider);
  if (!owner.compound || part == owner.shapeColliders.end()) {
    // It was the body's whole shape, with no room for an offset.
    Rebuild(owner);
    return;
  }
  // The position in shapeColliders is also the child index in the compound. The last argument has
  // the compound recompute its local bounds, which updateSingleAabb then reads.
  owner.compound->updateChildTransform(static_cast<int>(part - owner.shapeColliders.begin()), relative, true);
  world_->updateSingleAabb(owner.body.get());
  owner.body->activate(true);
}

void World::WakeAround(const btCollisionObject& object) {
  // Sleeping bodies that a moved static collider leaves or reaches must notice.
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      if (btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject))) {
        if (!body->isStaticOrKinematicObject()) body->activate(true);
      }
      // Returning true continues the search. The test is on bounding boxes, so it may also wake
      // bodies that are near but not touching.
      return true;
    }
  } waker;
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  broadphase_->aabbTest(min, max, waker);
}

// Triggers and concave shapes are not part of the body's shape, so they must be carried along
// whenever its pose changes. BuildBody also calls this before the objects join the world; without
// a broadphase handle they have no bounds to update.
void World::PlaceAttached(BodyRecord& body) {
  if (!body.hasOwnObjects) return;
  const btTransform& pose = body.body->getWorldTransform();
  for (ColliderRecord* collider : body.colliders) {
    if (!collider->object) continue;
    collider->object->setWorldTransform(pose * collider->offset);
    if (collider->object->getBroadphaseHandle()) world_->updateSingleAabb(collider->object.get());
  }
}

btTransform World::ColliderPose(const ColliderRecord& collider) const {
  const Collider& component = *collider.component;
  // The centre is scaled first, then rotated and moved by the node's pose: a centre of (1, 0, 0)
  // under a scale of 2 lies 2 units along the node's x axis.
  const Vector3 offset = Vector3::Scale(component.center(), collider.node->lossyScale());
  return NodePose(*collider.node) * btTransform(btQuaternion::getIdentity(), ToBullet(offset));
}

// ---- structure --------------------------------------------------------------------------------

void World::Sync() {
  const uint64_t version = engine_.hierarchyVersion();
  if (!structureDirty_ && !interpolationDirty_ && version == hierarchyVersion_) return;
  if (version != hierarchyVersion_) {
    hierarchyVersion_ = version;
    // A node with a new parent may belong to another body and lie at another depth.
    ownersDirty_ = orderDirty_ = true;
  }
  structureDirty_ = false;
  // Bodies about to change leave the world before any shape they use is freed.
  for (auto& body : bodies_) {
    if (body->dirty || body->detached) TakeOut(*body);
  }
  DropDetached();
  if (ownersDirty_) ResolveOwners();
  for (auto& collider : colliders_) {
    if (!collider->dirty) continue;
    if (collider->owner)
      MarkForRebuild(*collider->owner);
    else
      BuildStatic(*collider);
  }
  for (auto& body : bodies_) {
    if (body->dirty) BuildBody(*body);
  }
  if (orderDirty_) SortBodies();
  if (interpolationDirty_) ListInterpolating();
  if (jointsDirty_) BuildJoints();
}

// May be called repeatedly: a null broadphase handle shows that the body is out already. The
// colliders' separate objects are destroyed, but the btRigidBody is kept for reuse.
void World::TakeOut(BodyRecord& body) {
  if (body.body && body.body->getBroadphaseHandle()) world_->removeRigidBody(body.body.get());
  for (ColliderRecord* collider : body.colliders) RemoveObject(*collider);
}

void World::MarkForRebuild(BodyRecord& body) {
  body.dirty = true;
  TakeOut(body);
}

void World::RemoveObject(ColliderRecord& collider) {
  if (collider.object && collider.object->getBroadphaseHandle()) world_->removeCollisionObject(collider.object.get());
  collider.object.reset();
}

void World::DropDetached() {
  for (auto& joint : joints_) {
    if (joint->detached) RemoveConstraint(*joint);
  }
  std::erase_if(joints_, [](const std::unique_ptr<JointRecord>& joint) { return joint->detached; });

  for (auto& body : bodies_) {
    if (!body->detached) continue;
    // The joint itself stays, but its constraint would refer to a freed body. Remove has set
    // jointsDirty_, so BuildJoints looks at it again in this sync.
    for (auto& joint : joints_) {
      if (joint->body == body.get() || joint->connected == body.get()) RemoveConstraint(*joint);
    }
    for (ColliderRecord* collider : body->colliders) {
      // Clears the pointer before the body is freed; marked dirty, the collider becomes static
      // unless ResolveOwners finds it another body.
      collider->owner = nullptr;
      collider->dirty = true;
    }
  }
  // This list holds plain pointers and the test reads the record, so it must be filtered before
  // bodies_ frees them.
  std::erase_if(interpolating_, [](const BodyRecord* body) { return body->detached; });
  std::erase_if(bodies_, [](const std::unique_ptr<BodyRecord>& body) { return body->detached; });

  for (auto& collider : colliders_) {
    if (!collider->detached) continue;
    if (BodyRecord* owner = collider->owner) {
      std::erase(owner->colliders, collider.get());
      // The owner has to leave the world before the erase below frees a shape it may be using.
      MarkForRebuild(*owner);
    }
    RemoveObject(*collider);
  }
  std::erase_if(colliders_, [](const std::unique_ptr<ColliderRecord>& collider) { return collider->detached; });
}

void World::ResolveOwners() {
  ownersDirty_ = false;
  for (auto& record : colliders_) {
    ColliderRecord& collider = *record;
    Rigidbody* attached = collider.component->attachedRigidbody();
    // A Rigidbody without a record is not in the world, so its colliders are treated as static.
    BodyRecord* owner = attached ? attached->record_ : nullptr;
    if (owner == collider.owner) continue;
    if (collider.owner) {
      std::erase(collider.owner->colliders, &collider);
      // Both the body that loses the collider and the one that gains it need a new shape.
      MarkForRebuild(*collider.owner);
    }
    RemoveObject(collider);
    collider.owner = owner;
    if (owner) {
      owner->colliders.push_back(&collider);
      MarkForRebuild(*owner);
    }
    collider.dirty = true;
  }
}

void World::UpdateWatch(ColliderRecord& collider) {
  // A collider on its body's node moves with the body, whose watcher is enough. Comparing with the
  // current state prevents adding or removing a watcher twice.
  const bool wanted = !collider.owner || collider.node != collider.owner->node;
  if (wanted == collider.watching) return;
  collider.watching = wanted;
  if (wanted)
    collider.node->AddWatcher(collider);
  else
    collider.node->RemoveWatcher(collider);
}

// Replaces the shape, so any object using the old one must be out of the world already. The dirty
// flag is cleared even on failure; otherwise a collider that cannot be built would be tried and
// reported at each sync. The watcher is updated before the pose check so that a collider waiting
// for a finite pose hears of the move that ends the wait.
bool World::BuildColliderShape(ColliderRecord& collider, bool convexOnly) {
  collider.shape = {};
  collider.dirty = false;
  UpdateWatch(collider);
  collider.nodeMatrix = collider.node->localToWorldMatrix();
  collider.nodeScale = collider.node->lossyScale();
  collider.waitingForPose = !PoseIsFinite(*collider.node);
  if (collider.waitingForPose) {
    Warn(*collider.component, "its node's pose is not a finite number; the collider is left out of the physics world");
    return false;
  }
  std::string problem;
  collider.shape = BuildShape(collider.component->shape(), collider.node->lossyScale(), convexOnly, problem);
  if (!collider.shape.shape) {
    Warn(*collider.component, problem + "; the collider is left out of the physics world");
    return false;
  }
  collider.trigger = collider.component->isTrigger();
  return true;
}

void World::BuildStatic(ColliderRecord& collider) {
  RemoveObject(collider);
  if (!BuildColliderShape(collider, false)) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.shape.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setWorldTransform(ColliderPose(collider));
  object->setUserPointer(static_cast<Link*>(&collider));
  // Static objects never wake; what touches them does.
  object->setActivationState(ISLAND_SLEEPING);
  // Added last, because Bullet computes the bounds and pair filtering from the shape, pose and
  // flags as the object enters the broadphase.
  AddObject(*object, &collider, collider.trigger, nullptr);
  collider.object = std::move(object);
}

// Rebuilds shape, settings and world membership together, since the filter mask and group are
// fixed when an object is added. An existing btRigidBody is reused, so velocity is carried over;
// the component's stored velocity is read just for the first build.
void World::BuildBody(BodyRecord& body) {
  MarkForRebuild(body);
  body.dirty = false;
  Rigidbody& component = *body.component;
  const bool kinematic = component.isKinematic();
  const Matrix4x4 lastMatrix = body.nodeMatrix;
  body.nodeMatrix = body.node->localToWorldMatrix();
  body.nodeScale = body.node->lossyScale();
  // An interpolated node may lag behind its body. If the node has not been moved from outside, a
  // dynamic body therefore keeps its Bullet pose; taking the node's would throw it back.
  const bool nodeMoved = !body.body || kinematic || !SameMatrix(lastMatrix, body.nodeMatrix);
  body.waitingForPose = !PoseIsFinite(*body.node);
  if (body.waitingForPose) {
    Warn(component, "its node's pose is not a finite number; the body is left out of the physics world");
    // Its colliders wait with it; the body is built again, colliders and all, once its node moves.
    for (ColliderRecord* collider : body.colliders) collider->dirty = false;
    return;
  }
  const btTransform nodePose = NodePose(*body.node);
  const btTransform bodyPose = nodeMoved || !body.body ? nodePose : body.body->getWorldTransform();

  // The shape: solid convex colliders in the body's own shape, the rest as objects of their own.
  body.shapeColliders.clear();
  body.hasOwnObjects = false;
  // The Bullet body still points to the old compound, so it is deleted only after
  // setCollisionShape has replaced it.
  btCompoundShape* oldCompound = body.compound.release();
  for (ColliderRecord* collider : body.colliders) {
    if (!BuildColliderShape(*collider, !kinematic)) continue;
    collider->offset = bodyPose.inverseTimes(ColliderPose(*collider));
    // A concave shape gets here only on a kinematic body, as the others ask BuildShape for convex
    // shapes.
    if (collider->trigger || collider->shape.concave) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(collider->shape.shape.get());
      int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      if (collider->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      object->setUserPointer(static_cast<Link*>(collider));
      object->setActivationState(DISABLE_DEACTIVATION);
      collider->object = std::move(object);
      body.hasOwnObjects = true;
    } else {
      body.shapeColliders.push_back(collider);
    }
  }
  btCollisionShape* shape = &emptyShape_;
  // A lone collider without offset needs no compound. If it later moves relative to the body,
  // MoveWithinBody asks for a rebuild, which then makes one.
  if (body.shapeColliders.size() == 1 && IsIdentity(body.shapeColliders.front()->offset)) {
    shape = body.shapeColliders.front()->shape.shape.get();
  } else if (!body.shapeColliders.empty()) {
    body.compound =
        std::make_unique<btCompoundShape>(body.shapeColliders.size() > 4, static_cast<int>(body.shapeColliders.size()));
    for (ColliderRecord* collider : body.shapeColliders)
      body.compound->addChildShape(collider->offset, collider->shape.shape.get());
    shape = body.compound.get();
  }

  const bool first = !body.body;
  if (first) {
    // The mass of 1 is provisional and replaced by ApplySettings. There is no motion state, so
    // poses are read from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(static_cast<Link*>(&body));
  } else {
    body.body->setCollisionShape(shape);
  }
  delete oldCompound;
  body.builtKinematic = kinematic;
  body.builtGroup = component.collisionGroup();
  if (nodeMoved) body.body->setCenterOfMassTransform(bodyPose);
  // Needs dirty cleared and builtKinematic and builtGroup set beforehand; otherwise it would
  // return early or ask for another rebuild.
  ApplySettings(body);
  if (first) {
    body.body->setLinearVelocity(ToBullet(component.velocity_));
    body.body->setAngularVelocity(ToBullet(component.angularVelocity_));
    // ApplySettings limited the motion before the stored velocities were set, so they have to be
    // limited here.
    LimitMotion(body);
  }
  body.previousPose = body.currentPose = body.body->getWorldTransform();
  body.settledShown = false;
  AddObject(*body.body, body.compound || body.shapeColliders.empty() ? nullptr : body.shapeColliders.front(), false,
            &body);
  body.body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.body->activate(true);
  body.wasActive = true;
  // The separate objects get their pose before they are added, so they enter the broadphase with
  // the right bounds.
  PlaceAttached(body);
  for (ColliderRecord* collider : body.colliders) {
    if (collider->object) AddObject(*collider->object, collider, collider->trigger, &body);
  }
  jointsDirty_ = interpolationDirty_ = true;
}

// Can be called at any time for a built body, and BuildBody uses it too. A change of kind or
// collision group cannot be applied in place, because the pair filter reads values fixed at
// AddObject, so it becomes a rebuild.
void World::ApplySettings(BodyRecord& body) {
  // A body waiting to be built takes its settings then.
  if (!body.body || body.dirty) return;
  Rigidbody& component = *body.component;
  if (component.isKinematic() != body.builtKinematic || component.collisionGroup() != body.builtGroup) {
    Rebuild(body);
    return;
  }
  btRigidBody& rigid = *body.body;
  const bool kinematic = body.builtKinematic;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    btCollisionShape* shape = rigid.getCollisionShape();
    // A body without solid colliders turns like a unit cube.
    if (shape == &emptyShape_)
      inertia.setValue(component.mass() / 6, component.mass() / 6, component.mass() / 6);
    else
      shape->calculateLocalInertia(component.mass(), inertia);
  }
  // A mass of 0 makes Bullet set the static flag, which is why the flags are corrected after this
  // call. Gravity also follows it, since Bullet turns the acceleration into a force using the
  // mass.
  rigid.setMassProps(kinematic ? 0 : component.mass(), inertia);
  rigid.updateInertiaTensor();
  int flags =
      rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  // Our own gravity per body; no gyroscopic term, which would turn frozen axes.
  rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(component.useGravity() && !kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0));
  const float step = engine_.time().fixedDeltaTime;
  // The damping depends on the step length, so it holds for the fixed step read here.
  rigid.setDamping(DragToDamping(component.drag(), step), DragToDamping(component.angularDrag(), step));
  const RigidbodyConstraints constraints = component.constraints();
  rigid.setLinearFactor(Factors(constraints, RigidbodyConstraints::FreezePositionX,
                                RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
  rigid.setAngularFactor(Factors(constraints, RigidbodyConstraints::FreezeRotationX,
                                 RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
  body.constrained = constraints != RigidbodyConstraints::None;
  rigid.setSleepingThresholds(kSleepLinear, kSleepAngular);
  const bool interpolate = !kinematic && component.interpolation() == RigidbodyInterpolation::Interpolate;
  // Combined with the old value so that a change still waiting for a sync is not lost.
  interpolationDirty_ = interpolationDirty_ || interpolate != body.interpolate;
  body.interpolate = interpolate;
  body.maxLinearSpeed = component.maxLinearVelocity();
  body.maxAngularSpeed = component.maxAngularVelocity();
  LimitMotion(body);
  if (!kinematic) rigid.activate(true);
}

// Scales a velocity that is too high without turning it: with a cap of 10, a speed of 30 is
// multiplied by 1/3. A zero velocity never exceeds a cap, so there is no division by zero, and an
// infinite cap limits nothing. Frozen axes are zeroed first, so their motion does not count
// towards the cap.
void World::LimitMotion(BodyRecord& body) {
  btRigidBody& rigid = *body.body;
  btVector3 linear = rigid.getLinearVelocity();
  btVector3 angular = rigid.getAngularVelocity();
  bool changed = false;
  if (body.constrained) {
    linear *= rigid.getLinearFactor();
    angular *= rigid.getAngularFactor();
    changed = true;
  }
  const btScalar maxLinear = body.maxLinearSpeed;
  const btScalar maxAngular = body.maxAngularSpeed;
  if (linear.length2() > maxLinear * maxLinear) {
    linear *= maxLinear / linear.length();
    changed = true;
  }
  if (angular.length2() > maxAngular * maxAngular) {
    angular *= maxAngular / angular.length();
    changed = true;
  }
  if (changed) {
    rigid.setLinearVelocity(linear);
    rigid.setAngularVelocity(angular);
  }
  // Every change of velocity between steps passes here, and so does every step's result.
  body.velocityBeforeStep = linear;
}

void World::WriteNode(BodyRecord& body, const btTransform& pose) {
  writingNode_ = body.node;
  body.node->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
  writingNode_ = nullptr;
  // Read back after the write, so that the next FollowBody finds the matrix unchanged unless
  // something else moved the node.
  body.nodeMatrix = body.node->localToWorldMatrix();
}

// Depth is the number of ancestors: 0 for a root, 1 for its child. The stable sort keeps bodies of
// equal depth in their previous order, and the interpolation list is marked because it must follow
// the new one.
void World::SortBodies() {
  orderDirty_ = false;
  for (auto& body : bodies_) {
    body->depth = 0;
    for (const Transform* t = body->node->parent(); t; t = t->parent()) ++body->depth;
  }
  std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
  interpolationDirty_ = true;
}

void World::ListInterpolating() {
  interpolationDirty_ = false;
  interpolating_.clear();
  for (auto& body : bodies_) {
    if (body->interpolate && !body->detached) interpolating_.push_back(body.get());
  }
}

}  // namespace chimera::physics_detail
