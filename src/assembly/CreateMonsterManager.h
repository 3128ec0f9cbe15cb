#pragma once
// Runs the assembly: the torso choice, then one phase per kind of part, each with its camera and
// on-screen object, counting attached parts until the creature is finished.

#include <vector>

#include "common/CallbackEvent.h"
#include "common/CreateMonsterPhase.h"
#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class PartsManager;

/// One assembly phase.
struct MonsterCreateData {
  /// The kind of part the phase shows; scene data, as is every field here.
  CreateMonsterPhase phase = CreateMonsterPhase::HEAD;
  /// From this many attached parts on, every attachment raises the manager's "enough" event.
  int minimumNumberOfPartsNeeded = 0;
  /// The camera object active while the phase runs.
  Ref<GameObject> cameraToUse;
  /// Shown only while the phase runs.
  Ref<GameObject> rectangleToUse;
  /// Raised when the phase begins.
  EventList OnPhaseStart;
  /// Raised when the phase is left.
  EventList OnPhaseComplete;
};

/// One per game scene.
class CreateMonsterManager : public Component {
 public:
  /// The live manager; set when it is created.
  static inline Ref<CreateMonsterManager> instance;
  /// The phases in order, at least two; entry 0 is the torso choice, entries 1 onward the part
  /// phases. Scene data.
  std::vector<MonsterCreateData> monsterData;
  /// The part shelf; scene data.
  Ref<PartsManager> partsManager;
  /// The running part phase (a copy of its entry).
  MonsterCreateData currentPhase;
  /// Position of the running phase in monsterData; the list's length once the assembly is done.
  int index = 0;
  /// The camera object of the torso choice; scene data.
  Ref<GameObject> selectBodyCamera;
  /// The camera object that shows the finished creature; scene data.
  Ref<GameObject> playerFullViewCamera;
  /// The camera object that follows the creature on the run; scene data.
  Ref<GameObject> playerFollowCamera;
  /// Parts attached since the running phase began.
  int count = 0;
  /// Limb template: the first arm attached on the left, recorded by the limb position.
  Ref<GameObject> leftHand;
  /// Limb template: the first leg attached on the left.
  Ref<GameObject> leftLeg;
  /// Limb template: the first leg attached on the right.
  Ref<GameObject> rightLeg;
  /// Limb template: the first arm attached on the right.
  Ref<GameObject> rightHand;
  /// Raised by each attachment once the phase's minimum is reached; bound in the scene.
  EventList OnAttachedCurrntPart;
  /// Raised in its place when the attached part is tagged "facepart"; bound in the scene.
  EventList OnAttachedFaceParts;
  /// Raised when the last phase is left; bound in the scene.
  EventList OnAttachedAllParts;
  /// Raised by the arm count changes; bound in the scene.
  CallbackEvent OnHandsEvolved;
  /// Raised by the leg count changes; bound in the scene.
  CallbackEvent OnLegsEvolved;
  /// The leg parts on the body, in attachment order; emptied at start.
  std::vector<Ref<Transform>> legs;
  /// The arm parts on the body, in attachment order; emptied at start.
  std::vector<Ref<Transform>> hands;

  /// Makes this the live manager.
  void Awake() override { instance = this; }
  /// Shows the torso choice's camera, empties the limb lists and starts phase 0.
  void Start() override;
  /// Handler of the part shelf's torso event: switches the creature on and starts phase 1.
  void OnBodySelected(BodyPart* t);
  /// Puts the running phase's candidates on the shelf.
  void StartShowingParts();
  /// Counts an attached part and raises the phase's "enough" event once its minimum is reached.
  void AttachPart(Transform& part, const std::string& tempTag);
  /// Leaves the running phase for the next one, or finishes the assembly after the last.
  void LoadNextPart();
  /// One evolution step up for the creature, bound in the scene.
  void Evolve();
  /// Starts the run behind the follow camera.
  void Move();
  /// Switches the camera that follows the creature on.
  void ActivatePlayerFollowCamera();
  /// One leg step up: the current legs go, the next leg set gets fresh ones. Nothing at the last set.
  void AddMoreLegs();
  /// One leg step down: the previous leg set gets fresh legs, then the current ones go. Nothing below set 1.
  void ReduceLegs();
  /// One arm step up, as AddMoreLegs.
  void AddMoreHands();
  /// One arm step down, as ReduceLegs.
  void ReduceHands();

 private:
  /// The entry at a position, or null past the end of the list.
  MonsterCreateData* PhaseAt(int position);
  /// Shows the phase's camera and on-screen object and raises its start event.
  static void StartPhase(MonsterCreateData& phase);
  /// The step up shared by both limb kinds.
  void StepUp(bool legsKind);
  /// The step down shared by both limb kinds.
  void StepDown(bool legsKind);
};

}  // namespace chimera
