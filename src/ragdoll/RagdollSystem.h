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

/// On the character's root node. With a collection flag set the ragdoll is prebuilt; with none, the
/// first joined part becomes its main body (the assembled creature).
class RagdollSystem : public Component {
 public:
  /// Joined joints connect to it; it is detached and receives the throw. Scene data, or the first joined part.
  Ref<Rigidbody> mainBody;
  /// Carries the animated rig; hidden while a ragdoll. Scene data, may be empty.
  Ref<GameObject> animatorHolder;
  /// The character's controller; disabled while a ragdoll. Scene data, may be empty.
  Ref<Animator> animator;
  /// Every body of the ragdoll; emptied at start.
  std::vector<Ref<Rigidbody>> rigidbodies;
  /// Every collider of the ragdoll; emptied at start.
  std::vector<Ref<Collider>> colliders;
  /// Every joint of the ragdoll; emptied at start.
  std::vector<Ref<CharacterJoint>> joints;
  /// Collect the colliders under the character's first child at start; scene data.
  bool getAllColliders = false;
  /// Collect the bodies under it at start; scene data.
  bool getAllRigidbodies = false;
  /// Collect the joints under it at start; scene data.
  bool getAllJoints = false;
  /// With force, gives the throw (see ThrowForce); scene data.
  Vector3 forceDirectionOffset;
  /// Scale of forceDirectionOffset in the throw; scene data.
  float force = 0;
  /// How the throw is applied; scene data.
  ForceMode forceMode = ForceMode::Force;
  /// Raised at the end of every switch to the ragdoll; bound in the scene.
  EventList OnPlayerTurnedRagdoll;

  /// Collects the main body's colliders and what the flags ask for; a prebuilt ragdoll starts animated.
  void Start() override;
  /// Draws the throw from the node, for the debug view.
  void OnDrawGizmos() override;
  /// Hangs an attached part on the main body, or makes its body the main body if there is none.
  void JoinToBody(CharacterJoint* joint);
  /// Forgets the bodies, colliders and joints of a removed limb.
  void RemoveFromBody(GameObject* object);
  /// Goes limp: joints re-anchored, the rig hidden, every rig animation below the node stopped,
  /// bodies dynamic, colliders solid, the main body detached.
  void ActivateRagdoll();
  /// Throws the main body with ThrowForce, as forceMode says.
  void AddForceToRagdoll();
  /// Back to animated: the rig shown and its animations going again, bodies kinematic, colliders
  /// off, the main body frozen.
  void DeactivateRagdoll();
  /// Collects what the collection flags ask for from the node and everything below it.
  void GetAllItemsRecussive(Transform& node);
  /// The throw: the node's forward minus force times forceDirectionOffset.
  Vector3 ThrowForce() const;

 private:
  /// The rig animations the switch to the ragdoll stopped, to be started again on the way back.
  std::vector<Ref<Animator>> stilled_;
};

/// A smaller switch for a prebuilt ragdoll without joints or main body.
class Ragdoll : public Component {
 public:
  /// Every body below the node; collected at start.
  std::vector<Ref<Rigidbody>> rbs;
  /// Every collider below the node; collected at start.
  std::vector<Ref<Collider>> colls;
  /// The character's main bone; scene data that no operation reads.
  Ref<Rigidbody> mainBone;

  /// Collects the bodies and colliders below the node and starts animated.
  void Start() override;
  /// Goes limp: the controller on the node off, colliders on, bodies dynamic.
  void Activatragdoll();
  /// Back to animated: colliders off, bodies kinematic and interpolated.
  void Deactivatragdoll();
};

/// Debug: throws a ragdoll when the space key goes down.
class TestCode : public Component {
 public:
  /// The body that receives the push; scene data.
  Ref<Rigidbody> mainBody;
  /// The ragdoll to switch; scene data.
  Ref<RagdollSystem> ragdoll;
  /// Strength of the push, as an impulse along the node's back; scene data.
  float force = 0;
  /// A reference point; scene data that no operation reads.
  Ref<Transform> refPos;

  /// On the space key: the ragdoll goes limp and the body is pushed.
  void Update() override;
};

}  // namespace chimera
