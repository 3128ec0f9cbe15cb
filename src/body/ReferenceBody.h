#pragma once
// The player's creature in the current level: the body that is assembled, runs and fights. It
// holds the limb slots and limb sets, shows previews of pressed parts, collects its mesh anchors
// and stage effects, takes evolution steps, and broadcasts animation commands to its rigs.

#include <string>
#include <vector>

#include "common/CallbackEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class Animator;
class EvolutionLogic;
class FinalFightManager;
class InputManager;
class Material;
class MovementController;
class RagdollSystem;
class VertexData;

class ReferenceBody : public Component {
 public:
  Ref<EvolutionLogic> evolutionLogic;
  /// Arm slots; each slot's first child is its default visual.
  std::vector<Ref<Transform>> hands;
  /// Leg slots, organised like hands.
  std::vector<Ref<Transform>> legs;
  /// Head slot; its first child is the head visual shown now.
  Ref<Transform> head;
  static inline Ref<ReferenceBody> instance;
  std::vector<Ref<GameObject>> oldHands;
  std::vector<Ref<GameObject>> oldLegs;
  Ref<Transform> oldHead;
  /// The preview material.
  Ref<Material> mat;
  /// Leg sets, indexed by legIndex; each an animated rig.
  std::vector<Ref<GameObject>> m_Legs;
  /// Arm sets, indexed by handIndex.
  std::vector<Ref<GameObject>> m_Hands;
  int legIndex = 0;
  int handIndex = 0;
  Ref<GameObject> animationHolder;
  /// Every controller that receives the body's animation commands.
  std::vector<Ref<Animator>> animControllers;
  /// Parent of the limbs created by limb count changes.
  Ref<Transform> partParent;
  std::vector<Ref<VertexData>> vertexDatas;
  Ref<MovementController> movementController;
  Ref<InputManager> inputManager;
  bool hasHands = true;
  bool hasLegs = true;
  CallbackEvent OnHideLegs;
  CallbackEvent OnShowLegs;
  CallbackEvent OnLimbless;
  CallbackEvent OnCancelLimblessHand;
  CallbackEvent OnCancelLimblessLeg;
  /// Holder of the body proper; its local height follows the active leg set.
  Ref<Transform> objectHolder;
  std::vector<float> yPosistions;
  Ref<FinalFightManager> fightManager;
  Ref<RagdollSystem> ragdoll;

  void Awake() override;
  void Start() override;

  // ---- previews and shaping ----
  /// Shows the pressed arm on every free arm slot.
  void ChangeHands(GameObject* part);
  /// Shows the pressed leg on every free leg slot.
  void ChangeLegs(GameObject* part);
  /// Shows the pressed head on the head slot.
  void ChangeHead(GameObject* part);
  /// After the last assembly phase: collects the stage effects and the mesh anchors.
  void AllPartsAdded();
  /// Adds the first VertexData of each node under t that is not collected yet.
  void GetComponetRecussive(Transform& t);
  /// One evolution step up, then the anchored parts follow the mesh.
  void Evolve();
  /// One evolution step down, then the anchored parts follow the mesh.
  void Devolve();

  // ---- animation and action commands ----
  void SetBool(const std::string& nameOfVar, bool flag);
  void SetFloat(const std::string& nameOfVar, float val);
  void SetTrigger(const std::string& nameOfVar);
  void Walk();
  void Run();
  void StopMovement();
  /// Starts the run: the body leaves its holder and its movement and steering switch on.
  void Move();
  void Attack();
  void StopAttack();
  /// Switches the tap fight on and sets the tap damage from the evolution percentage.
  void StartFinalFight();
  void RotateHands();
  void StopRotateHands();
  void FinalPunch();
  void GameOver();

 private:
  void ShowPreviews(GameObject* part, std::vector<Ref<Transform>>& slots, std::vector<Ref<GameObject>>& previews);
  /// Clones part at the slot's pose under it, paints it with the preview material and keeps only
  /// its visual (the clone's first child); returns that visual, or null if the part has none.
  Transform* MakePreview(GameObject& part, Transform& slot);
  void StepEvolution(int step);
};

}  // namespace chimera
