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
  CreateMonsterPhase phase = CreateMonsterPhase::HEAD;
  /// From this many attached parts on, every attachment raises the manager's "enough" event.
  int minimumNumberOfPartsNeeded = 0;
  Ref<GameObject> cameraToUse;
  /// Shown only while the phase runs.
  Ref<GameObject> rectangleToUse;
  EventList OnPhaseStart;
  EventList OnPhaseComplete;
};

class CreateMonsterManager : public Component {
 public:
  static inline Ref<CreateMonsterManager> instance;
  /// Entry 0 is the torso choice, entries 1 onward the part phases.
  std::vector<MonsterCreateData> monsterData;
  Ref<PartsManager> partsManager;
  /// The running part phase (a copy of its entry).
  MonsterCreateData currentPhase;
  int index = 0;
  Ref<GameObject> selectBodyCamera;
  Ref<GameObject> playerFullViewCamera;
  Ref<GameObject> playerFollowCamera;
  /// Parts attached since the running phase began.
  int count = 0;
  Ref<GameObject> leftHand;
  Ref<GameObject> leftLeg;
  Ref<GameObject> rightLeg;
  Ref<GameObject> rightHand;
  EventList OnAttachedCurrntPart;
  EventList OnAttachedFaceParts;
  EventList OnAttachedAllParts;
  CallbackEvent OnHandsEvolved;
  CallbackEvent OnLegsEvolved;
  std::vector<Ref<Transform>> legs;
  std::vector<Ref<Transform>> hands;

  void Awake() override { instance = this; }
  void Start() override;
  /// Handler of the part shelf's torso event: switches the creature on and starts phase 1.
  void OnBodySelected(BodyPart* t);
  void StartShowingParts();
  /// Counts an attached part and raises the phase's "enough" event once its minimum is reached.
  void AttachPart(Transform& part, const std::string& tempTag);
  /// Leaves the running phase for the next one, or finishes the assembly after the last.
  void LoadNextPart();
  void Evolve();
  /// Starts the run.
  void Move();
  void ActivatePlayerFollowCamera();

 private:
  /// The entry at a position, or null past the end of the list.
  MonsterCreateData* PhaseAt(int position);
  static void StartPhase(MonsterCreateData& phase);
};

}  // namespace chimera
