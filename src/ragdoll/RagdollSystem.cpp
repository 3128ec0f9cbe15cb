#include "ragdoll/RagdollSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

namespace {
// Appends without looking for entries already present, so an item reached by two calls is listed
// twice.
template <class T>
void AppendActive(GameObject& root, std::vector<Ref<T>>& list) {
  for (T* item : root.GetComponentsInChildren<T>()) list.emplace_back(item);
}

// Takes out at most one entry per call, and leaves the list alone when the item is not in it.
template <class T>
void RemoveFirst(std::vector<Ref<T>>& list, T* item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == item; });
  if (it != list.end()) list.erase(it);
}

void SetAnimated(Ref<GameObject>& holder, Ref<Animator>& animator, bool animated) {
  if (holder) holder->SetActive(animated);
  if (animator) animator->SetEnabled(animated);
}

// Limp bodies fall and tumble; the others follow their nodes, untouched by gravity.
void SetBodiesLimp(std::vector<Ref<Rigidbody>>& bodies, bool limp) {
  for (Ref<Rigidbody>& body : bodies) {
    // Empty references stay in the list and are passed over, so the lists need no tidying before a
    // switch.
    if (!body) continue;
    body->SetUseGravity(limp);
    body->SetIsKinematic(!limp);
  }
}

// Solid colliders collide; the others are off and, should something switch them on, triggers.
void SetCollidersSolid(std::vector<Ref<Collider>>& colliders, bool solid) {
  for (Ref<Collider>& collider : colliders) {
    if (!collider) continue;
    collider->SetEnabled(solid);
    collider->SetIsTrigger(!solid);
  }
}

void SetCollidersEnabled(std::vector<Ref<Collider>>& colliders, bool enabled) {
  for (Ref<Collider>& collider : colliders) {
    if (collider) collider->SetEnabled(enabled);
  }
}
}  // namespace

// Lists saved with the scene are dropped and rebuilt here. The main body's own entries go in
// first, then those the flags ask for.
void RagdollSystem::Start() {
  rigidbodies.clear();
  colliders.clear();
  joints.clear();
  if (mainBody) {
    rigidbodies.push_back(mainBody);
    AppendActive(mainBody->gameObject(), colliders);
  }
  if (getAllJoints || getAllColliders || getAllRigidbodies) {
    // Collection begins at the first child, so components on this node itself or under its other
    // children are not gathered by the flags.
    if (transform().childCount() > 0) GetAllItemsRecussive(*transform().GetChild(0));
    DeactivateRagdoll();
  } else {
    // Cleared so that the first JoinToBody call with a usable body chooses the main body.
    mainBody = nullptr;
  }
}

// Walks depth first and takes at most one component of each kind per node.
void RagdollSystem::GetAllItemsRecussive(Transform& node) {
  GameObject& object = node.gameObject();
  if (getAllRigidbodies) {
    if (Rigidbody* body = object.GetComponent<Rigidbody>()) rigidbodies.emplace_back(body);
  }
  if (getAllColliders) {
    if (Collider* collider = object.GetComponent<Collider>()) colliders.emplace_back(collider);
  }
  if (getAllJoints) {
    if (CharacterJoint* joint = object.GetComponent<CharacterJoint>()) joints.emplace_back(joint);
  }
  for (Transform* child : node.children()) GetAllItemsRecussive(*child);
}

// The first part with a body becomes the root, and later parts are tied to it by their joints.
// Joining a torso and then an arm makes the torso's body the main body and connects the arm's
// joint to it.
void RagdollSystem::JoinToBody(CharacterJoint* joint) {
  if (!joint) return;
  GameObject& part = joint->gameObject();
  if (!mainBody) {
    Rigidbody* body = part.GetComponent<Rigidbody>();
    // A joint without a body beside it has nothing to become the ragdoll's root.
    if (!body) return;
    mainBody = body;
    rigidbodies.emplace_back(body);
    AppendActive(part, colliders);
    // The root has no other body to hang from, so its joint goes and is not added to joints.
    engine().Destroy(*joint);
    return;
  }
  joint->SetConnectedBody(mainBody.Get());
  AppendActive(part, rigidbodies);
  AppendActive(part, colliders);
  AppendActive(part, joints);
}

// Call this while the limb still has its components and children: the entries to drop are found by
// searching the object's own hierarchy.
void RagdollSystem::RemoveFromBody(GameObject* object) {
  if (!object) return;
  for (Rigidbody* body : object->GetComponentsInChildren<Rigidbody>()) RemoveFirst(rigidbodies, body);
  for (Collider* collider : object->GetComponentsInChildren<Collider>()) RemoveFirst(colliders, collider);
  for (CharacterJoint* joint : object->GetComponentsInChildren<CharacterJoint>()) RemoveFirst(joints, joint);
}

void RagdollSystem::DeactivateRagdoll() {
  SetAnimated(animatorHolder, animator, true);
  for (Ref<Animator>& rig : stilled_) {
    if (rig) rig->SetEnabled(true);
  }
  // Emptied so that a later return to animation does not start rigs stopped by an earlier switch.
  stilled_.clear();
  SetBodiesLimp(rigidbodies, false);
  SetCollidersSolid(colliders, false);
  if (mainBody) mainBody->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void RagdollSystem::ActivateRagdoll() {
  if (mainBody) {
    mainBody->SetIsKinematic(false);
    mainBody->SetUseGravity(true);
  }
  for (Ref<CharacterJoint>& joint : joints) {
    if (!joint) continue;
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAutoConfigureConnectedAnchor(true);
  }
  SetAnimated(animatorHolder, animator, false);
  // A limp body is the physics' to move: rigs still walking or punching below it (a creature's
  // leg and arm sets) would keep posing the limbs in mid-air.
  for (Animator* rig : gameObject().GetComponentsInChildren<Animator>()) {
    if (!rig->enabled()) continue;
    rig->SetEnabled(false);
    stilled_.emplace_back(rig);
  }
  SetBodiesLimp(rigidbodies, true);
  // The parts of one character hang inside one another (a creature's limbs all meet at its
  // root): touching, they would push each other apart for as long as the ragdoll lies there.
  const int group = static_cast<int>(HandleIndex()) + 1;
  if (mainBody) mainBody->SetCollisionGroup(group);
  for (Ref<Rigidbody>& body : rigidbodies) {
    if (body) body->SetCollisionGroup(group);
  }
  SetCollidersSolid(colliders, true);
  // A ragdoll that never got a main body still goes limp; there is just nothing to detach.
  if (mainBody) {
    mainBody->transform().SetParent(nullptr, true);
    mainBody->SetConstraints(RigidbodyConstraints::None);
  }
  OnPlayerTurnedRagdoll.Invoke();
}

// Only the offset is scaled by force. Forward (0, 0, 1), offset (0, -1, 0) and force 5 give (0, 5,
// 1).
Vector3 RagdollSystem::ThrowForce() const { return transform().forward() - forceDirectionOffset * force; }

void RagdollSystem::AddForceToRagdoll() {
  if (!mainBody) return;
  const Vector3 thrown = ThrowForce();
  mainBody->AddForce(thrown, forceMode);
  // The other bodies hang on the main body by their joints: pushed alone, it would spend its
  // push dragging them (a creature's limbs weigh several times its root) and stay where it
  // stood. Each gets the same change of motion, the push scaled to its own mass.
  const bool byMass = forceMode == ForceMode::Force || forceMode == ForceMode::Impulse;
  const float mainMass = mainBody->mass();
  for (const Ref<Rigidbody>& body : rigidbodies) {
    if (!body || body == mainBody.Get()) continue;
    body->AddForce(byMass && mainMass > 0 ? thrown * (body->mass() / mainMass) : thrown, forceMode);
  }
}

void RagdollSystem::OnDrawGizmos() {
  if (DebugDraw* debug = engine().FindService<DebugDraw>())
    debug->DrawRay(transform().position(), ThrowForce(), Color(1, 0, 0, 1));
}

void Ragdoll::Start() {
  colls.clear();
  rbs.clear();
  // Starting from the children leaves out a collider or body on the character's own node, which
  // the switches then do not touch.
  for (Transform* child : transform().children()) {
    child->gameObject().ForEachInHierarchy(true, [&](const GameObject& node) {
      if (Collider* collider = node.GetComponent<Collider>()) colls.emplace_back(collider);
      if (Rigidbody* body = node.GetComponent<Rigidbody>()) rbs.emplace_back(body);
      return true;
    });
  }
  Deactivatragdoll();
}

// Unlike RagdollSystem, this changes only whether the colliders are enabled and leaves their
// trigger setting as it was.
void Ragdoll::Deactivatragdoll() {
  SetCollidersEnabled(colls, false);
  SetBodiesLimp(rbs, false);
  for (Ref<Rigidbody>& body : rbs) {
    if (body) body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  }
}

void Ragdoll::Activatragdoll() {
  if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetEnabled(false);
  SetCollidersEnabled(colls, true);
  SetBodiesLimp(rbs, true);
}

void TestCode::Update() {
  if (!engine().Get<Input>().GetKeyDown(KeyCode::Space)) return;
  // The switch comes before the push because an impulse does not move a kinematic body.
  if (ragdoll) ragdoll->ActivateRagdoll();
  if (mainBody) mainBody->AddForce(transform().forward() * -force, ForceMode::Impulse);
}

}  // namespace chimera
