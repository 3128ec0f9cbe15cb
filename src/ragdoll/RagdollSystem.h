#pragma once
// Switches a character between animated (kinematic bodies, colliders off) and ragdoll (bodies
// linked by joints that fall and tumble), grows the ragdoll as parts are attached, and throws it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/physics/ForceMode.h"

namespace chimera {

class Animator;
class CharacterJoint;
class Collider;
class Rigidbody;

class RagdollSystem : public Component {
 public:
  /// Joined joints connect to it; it is detached and receives the throw.
  Ref<Rigidbody> mainBody;
  /// Carries the animated rig; hidden while a ragdoll.
  Ref<GameObject> animatorHolder;
  Ref<Animator> animator;
  std::vector<Ref<Rigidbody>> rigidbodies;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<CharacterJoint>> joints;
  bool getAllColliders = false;
  bool getAllRigidbodies = false;
  bool getAllJoints = false;
  Vector3 forceDirectionOffset;
  float force = 0;
  ForceMode forceMode = ForceMode::Force;
  EventList OnPlayerTurnedRagdoll;

  void Start() override;
  void OnDrawGizmos() override;
  /// Hangs an attached part on the main body, or makes its body the main body if there is none.
  void JoinToBody(CharacterJoint* joint);
  /// Forgets the bodies, colliders and joints of a removed limb.
  void RemoveFromBody(GameObject* object);
  void ActivateRagdoll();
  void AddForceToRagdoll();
  void DeactivateRagdoll();
  /// Collects what the collection flags ask for from the node and everything below it.
  void GetAllItemsRecussive(Transform& node);
  /// The throw: the node's forward minus force times forceDirectionOffset.
  Vector3 ThrowForce() const;
};

/// A smaller switch for a prebuilt ragdoll without joints or main body.
class Ragdoll : public Component {
 public:
  std::vector<Ref<Rigidbody>> rbs;
  std::vector<Ref<Collider>> colls;
  Ref<Rigidbody> mainBone;

  void Start() override;
  void Activatragdoll();
  void Deactivatragdoll();
};

/// Debug: throws a ragdoll when the space key goes down.
class TestCode : public Component {
 public:
  Ref<Rigidbody> mainBody;
  Ref<RagdollSystem> ragdoll;
  float force = 0;
  Ref<Transform> refPos;

  void Update() override;
};

}  // namespace chimera
