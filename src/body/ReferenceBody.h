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

/// On the root node of the creature; one is live at a time, from the torso choice on.
class ReferenceBody : public Component {
 public:
  /// The body's evolution points and stages; scene data.
  Ref<EvolutionLogic> evolutionLogic;
  /// Arm slots; each slot's first child is its default visual. Scene data.
  std::vector<Ref<Transform>> hands;
  /// Leg slots, organised like hands; scene data.
  std::vector<Ref<Transform>> legs;
  /// Head slot; its first child is the head visual shown now. Scene data.
  Ref<Transform> head;
  /// The live body; set when it is created.
  static inline Ref<ReferenceBody> instance;
  /// The arm previews ChangeHands made; emptied at start.
  std::vector<Ref<GameObject>> oldHands;
  /// The leg previews ChangeLegs made; emptied at start.
  std::vector<Ref<GameObject>> oldLegs;
  /// The head visual the next ChangeHead replaces; the head slot's first child at start.
  Ref<Transform> oldHead;
  /// The preview material, put in every material slot of a preview; scene data.
  Ref<Material> mat;
  /// Leg sets, indexed by legIndex; each an animated rig, one active at a time. Scene data.
  std::vector<Ref<GameObject>> m_Legs;
  /// Arm sets, indexed by handIndex, organised like m_Legs; scene data.
  std::vector<Ref<GameObject>> m_Hands;
  /// The active leg set; -1 while the legs are hidden. 0 at start.
  int legIndex = 0;
  /// The active arm set; -1 while the arms are hidden. Not reset at start.
  int handIndex = 0;
  /// Holder of the animated rigs; scene data that no operation reads.
  Ref<GameObject> animationHolder;
  /// Every controller that receives the body's animation commands; scene data.
  std::vector<Ref<Animator>> animControllers;
  /// Parent of the limbs created by limb count changes; scene data.
  Ref<Transform> partParent;
  /// The mesh anchors found in the body's hierarchy, none twice; emptied when created.
  std::vector<Ref<VertexData>> vertexDatas;
  /// The forward and sideways movement on the same node; looked up at start.
  Ref<MovementController> movementController;
  /// The steering input on the same node; looked up at start.
  Ref<InputManager> inputManager;
  /// The arms are shown; switched by the limb count changes.
  bool hasHands = true;
  /// The legs are shown; switched by the limb count changes.
  bool hasLegs = true;
  /// Raised with this body when the legs are hidden while the arms are shown; bound in the scene.
  CallbackEvent OnHideLegs;
  /// Raised with this body when the legs are shown again; bound in the scene.
  CallbackEvent OnShowLegs;
  /// Raised with this body when it loses its last shown limbs; bound in the scene.
  CallbackEvent OnLimbless;
  /// Raised with this body when arms come back to it without legs; bound in the scene.
  CallbackEvent OnCancelLimblessHand;
  /// Raised with this body when legs come back to it without arms; bound in the scene.
  CallbackEvent OnCancelLimblessLeg;
  /// Holder of the body proper; its local height follows the active leg set. Scene data.
  Ref<Transform> objectHolder;
  /// Local height of objectHolder per leg set, in metres: entry i for m_Legs[i]. Scene data.
  std::vector<float> yPosistions;
  /// The tap fight on the same node; looked up at start.
  Ref<FinalFightManager> fightManager;
  /// The body's ragdoll on the same node; looked up at start.
  Ref<RagdollSystem> ragdoll;

  /// Becomes the live body with no anchors collected.
  void Awake() override;
  /// Forgets old previews, looks up its neighbours and sets the holder to the first leg set's height.
  void Start() override;
  /// Marks the arm, leg and head slots, so that the inspector shows where parts go.
  void OnDrawGizmos() override;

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
  /// Sets a bool parameter on every active controller of animControllers.
  void SetBool(const std::string& nameOfVar, bool flag);
  /// Sets a float parameter on every active controller.
  void SetFloat(const std::string& nameOfVar, float val);
  /// Fires a trigger on every active controller.
  void SetTrigger(const std::string& nameOfVar);
  /// The rigs move at walking speed.
  void Walk();
  /// The rigs move at running speed.
  void Run();
  /// The rigs stop moving.
  void StopMovement();
  /// Starts the run: the body leaves its holder and its movement and steering switch on.
  void Move();
  /// The rigs attack.
  void Attack();
  /// The rigs stop attacking.
  void StopAttack();
  /// Switches the tap fight on and sets the tap damage from the evolution percentage.
  void StartFinalFight();
  /// The arms swing before the final punch.
  void RotateHands();
  /// The arms stop swinging.
  void StopRotateHands();
  /// The rigs throw the final punch.
  void FinalPunch();
  /// The fight is over: the tap fight and the evolution stop, and so does the attack.
  void GameOver();

  // ---- limb count changes ----
  /// Switches to the leg set num steps away, continuing the rig's run and attack, and gives each
  /// of its positions a fresh clone of the assembled leg of that side.
  void ChangeLegCount(int num);
  /// The same for the arm sets; the body holder keeps its height.
  void ChangeHandCount(int num);
  /// Shows the assembled legs again.
  void ShowAllLegs();
  /// Hides the assembled legs.
  void HideAllLegs();
  /// Shows the assembled arms again.
  void ShowAllHands();
  /// Hides the assembled arms.
  void HideAllHands();

 private:
  /// Destroys the old previews and puts one of part on every active slot, hiding its default visual.
  void ShowPreviews(GameObject* part, std::vector<Ref<Transform>>& slots, std::vector<Ref<GameObject>>& previews);
  /// Clones part at the slot's pose under it, paints it with the preview material and keeps only
  /// its visual (the clone's first child); returns that visual, or null if the part has none.
  Transform* MakePreview(GameObject& part, Transform& slot);
  /// Moves the evolution by step levels, then the anchored parts follow the mesh.
  void StepEvolution(int step);
  /// The set switch and limb cloning shared by both limb kinds.
  void ChangeLimbCount(int num, std::vector<Ref<GameObject>>& sets, int& index, bool legsKind);
};

}  // namespace chimera
