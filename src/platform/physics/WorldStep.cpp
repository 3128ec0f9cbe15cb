/*
 * Advances the Bullet world by one step and tells components about pairs that began to touch. Step
 * applies the queued moves, simulates, carries the resulting poses to the nodes, and then turns
 * new touches into enter callbacks. BeforeStep and AfterStep work as a pair over pendingMoves_:
 * the first applies the moves, the second shows the kinematic ones and empties the list.
 * Interpolate is called apart from Step and blends the last two poses that AfterStep recorded.
 */
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"
#include "platform/physics/Rigidbody.h"

namespace chimera::physics_detail {

namespace {

/// One side of a pair that began to touch, kept by reference so that callbacks may change anything.
struct Side {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
  Vector3 velocity;
};

// A full copy of what the callbacks need, taken before the first one runs. For triggers the points
// stay empty.
struct ContactEvent {
  bool trigger;
  Side a;
  Side b;
  /// Seen from a.
  std::vector<ContactPoint> points;
};

Side SideOf(const ColliderRecord& collider) {
  Side side{collider.component, nullptr, {}};
  // A collider without an owning body keeps a null body and zero velocity, so it counts as
  // standing still in the relative velocity.
  if (const BodyRecord* owner = collider.owner) {
    side.body = owner->component;
    // A kinematic body's velocity is the motion of this step; a dynamic one's is from before it.
    side.velocity =
        FromBullet(owner->builtKinematic ? owner->body->getLinearVelocity() : owner->velocityEnteringLastStep);
  }
  return side;
}

std::vector<ContactPoint> PointsSeenFromA(const Touch& touch) {
  std::vector<ContactPoint> points;
  const btPersistentManifold& manifold = *touch.manifold;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    // A manifold belongs to two collision objects, and one object may carry several colliders. The
    // part and index of each point tell which collider it lies on, so points of other collider
    // pairs can be left out.
    const ColliderRecord* first = ColliderAt(*manifold.getBody0(), point.m_partId0, point.m_index0);
    const ColliderRecord* second = ColliderAt(*manifold.getBody1(), point.m_partId1, point.m_index1);
    const bool aFirst = first == touch.a && second == touch.b;
    if (!aFirst && !(first == touch.b && second == touch.a)) continue;
    // Bullet's normal points from body 1 toward body 0.
    const btVector3 normal = aFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    // The position is halfway between the two surface points. Collider a is always named first,
    // even when Bullet holds b as body 0.
    points.push_back({FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                      FromBullet(normal), point.getDistance(), touch.a->component, touch.b->component});
  }
  return points;
}

// Position and distance are the same from both sides, so only the normal and the collider order
// change.
std::vector<ContactPoint> Mirrored(const std::vector<ContactPoint>& points) {
  std::vector<ContactPoint> mirrored = points;
  for (ContactPoint& point : mirrored) {
    point.normal = -point.normal;
    std::swap(point.thisCollider, point.otherCollider);
  }
  return mirrored;
}

Collision CollisionWith(const Side& self, const Side& other, std::vector<ContactPoint> points) {
  Collision collision;
  collision.collider = other.collider;
  collision.rigidbody = other.body;
  collision.gameObject = &other.collider->gameObject();
  collision.contacts = std::move(points);
  // Motion of the other side as seen from this one: other at 1 and self at 3 along an axis gives
  // -2.
  collision.relativeVelocity = other.velocity - self.velocity;
  return collision;
}

/// The collider's object, and its body's object when the body sits on an ancestor.
void TellSide(const Side& side, const std::function<void(Component&)>& call) {
  Collider* collider = side.collider.Get();
  if (!collider) return;
  // Taken as a reference before the first callbacks, because those may destroy the body or its
  // object. The reference is asked again before the second round.
  Ref<GameObject> bodyObject;
  if (Rigidbody* body = side.body.Get(); body && &body->gameObject() != &collider->gameObject())
    bodyObject = &body->gameObject();
  TellComponents(collider->gameObject(), call);
  if (GameObject* object = bodyObject.Get()) TellComponents(*object, call);
}

}  // namespace

bool World::Step(float seconds) {
  // The flag stays set while callbacks run, so a callback that calls Step gets false instead of
  // starting a nested step.
  if (stepping_) return false;
  stepping_ = true;
  struct Unlock {
    bool& flag;
    // Clears the flag on every way out of Step, including an exception.
    ~Unlock() { flag = false; }
  } unlock{stepping_};
  Prepare();
  BeforeStep();
  // With zero substeps allowed, Bullet takes the given time as one single step instead of dividing
  // it into fixed ones.
  world_->stepSimulation(seconds, 0, seconds);
  AfterStep();
  began_.clear();
  contacts_.Update(*dispatcher_, began_);
  // Has to follow AfterStep, which sets the velocityEnteringLastStep that SideOf reads.
  DispatchContacts();
  return true;
}

void World::BeforeStep() {
  for (BodyRecord* body : pendingMoves_) {
    // A body that is not in the Bullet world is passed over. AfterStep still clears its request,
    // so the move is not kept for a later step.
    if (!body->body || !body->body->getBroadphaseHandle()) continue;
    // Starting from the current pose lets a request for position alone keep the rotation, and the
    // other way round.
    btTransform target = body->body->getWorldTransform();
    if (body->hasMovePosition) target.setOrigin(body->movePosition);
    if (body->hasMoveRotation) target.setRotation(body->moveRotation);
    if (body->builtKinematic) {
      // Only the world transform changes here. Bullet works out a kinematic body's velocity from
      // its previous pose to this one, and that velocity pushes what it meets.
      body->body->setWorldTransform(target);
    } else {
      // Also resets Bullet's own interpolation pose, so a dynamic body jumps to the target without
      // gaining velocity from the jump.
      body->body->setCenterOfMassTransform(target);
      body->body->activate(true);
      // Both poses become the target, so the next blend starts there and does not sweep across the
      // jump.
      body->previousPose = body->currentPose = target;
    }
    world_->updateSingleAabb(body->body.get());
    PlaceAttached(*body);
  }
}

void World::AfterStep() {
  for (auto& record : bodies_) {
    BodyRecord& body = *record;
    // Kinematic bodies are moved by request alone, so their nodes are written from pendingMoves_
    // further down.
    if (body.builtKinematic || !body.body || !body.body->getBroadphaseHandle()) continue;
    const bool active = body.body->isActive();
    // The step that put a body to sleep still moved it.
    if (!active && !body.wasActive) continue;
    body.wasActive = active;
    body.velocityEnteringLastStep = body.velocityBeforeStep;
    LimitMotion(body);
    const btTransform& pose = body.body->getWorldTransform();
    if (body.interpolate) {
      // An interpolated body's node is left alone here; Interpolate writes it from this pair. The
      // old pose must be shifted before the new one replaces it.
      body.previousPose = body.currentPose;
      body.currentPose = pose;
      body.settledShown = false;
    } else {
      WriteNode(body, pose);
    }
    PlaceAttached(body);
  }
  for (BodyRecord* body : pendingMoves_) {
    if (body->builtKinematic && body->body) WriteNode(*body, body->body->getWorldTransform());
    body->hasMovePosition = body->hasMoveRotation = false;
  }
  pendingMoves_.clear();
  boundsStale_ = true;
}

// Alpha 0 shows the previous pose and 1 the current one: from x = 2 to x = 4, alpha 0.25 shows
// 2.5.
void World::Interpolate(float alpha) {
  if (interpolationDirty_) ListInterpolating();
  for (BodyRecord* record : interpolating_) {
    BodyRecord& body = *record;
    if (body.detached || body.settledShown || !body.body || !body.body->getBroadphaseHandle()) continue;
    btTransform pose;
    pose.setOrigin(body.previousPose.getOrigin().lerp(body.currentPose.getOrigin(), alpha));
    pose.setRotation(body.previousPose.getRotation().slerp(body.currentPose.getRotation(), alpha));
    WriteNode(body, pose);
    // When both poses are equal, alpha makes no difference, so one write is enough until AfterStep
    // records a new pose.
    body.settledShown = body.previousPose == body.currentPose;
  }
}

void World::DispatchContacts() {
  if (began_.empty()) return;
  // Everything is read before the first callback, which may change the world.
  std::vector<ContactEvent> events;
  events.reserve(began_.size());
  for (const Touch& touch : began_) {
    events.push_back({touch.trigger, SideOf(*touch.a), SideOf(*touch.b),
                      touch.trigger ? std::vector<ContactPoint>() : PointsSeenFromA(touch)});
  }
  // The touches point at collider records, which a callback may remove. From here on only the
  // copied events are used.
  began_.clear();
  for (ContactEvent& event : events) {
    // Callbacks of an earlier event may have destroyed either collider.
    if (!event.a.collider || !event.b.collider) continue;
    if (event.trigger) {
      TellSide(event.a, [&](Component& c) {
        // Looked up again for each component, since the one told before it may have destroyed the
        // other collider.
        if (Collider* other = event.b.collider.Get()) c.OnTriggerEnter(*other);
      });
      TellSide(event.b, [&](Component& c) {
        if (Collider* other = event.a.collider.Get()) c.OnTriggerEnter(*other);
      });
      continue;
    }
    const Collision forA = CollisionWith(event.a, event.b, event.points);
    TellSide(event.a, [&](Component& c) { c.OnCollisionEnter(forA); });
    if (!event.b.collider) continue;
    const Collision forB = CollisionWith(event.b, event.a, Mirrored(event.points));
    TellSide(event.b, [&](Component& c) { c.OnCollisionEnter(forB); });
  }
}

}  // namespace chimera::physics_detail
