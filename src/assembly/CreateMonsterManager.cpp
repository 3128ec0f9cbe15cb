#include "assembly/CreateMonsterManager.h"

#include "assembly/PartsManager.h"
#include "body/ReferenceBody.h"
#include "common/Switch.h"
#include "common/Tags.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"

namespace chimera {

MonsterCreateData* CreateMonsterManager::PhaseAt(int position) {
  if (position < 0 || position >= static_cast<int>(monsterData.size())) return nullptr;
  return &monsterData[static_cast<size_t>(position)];
}

void CreateMonsterManager::StartPhase(MonsterCreateData& phase) {
  SetActiveIfSet(phase.cameraToUse.Get(), true);
  SetActiveIfSet(phase.rectangleToUse.Get(), true);
  phase.OnPhaseStart.Invoke();
}

void CreateMonsterManager::Start() {
  SetActiveIfSet(selectBodyCamera.Get(), true);
  legs.clear();
  hands.clear();
  if (MonsterCreateData* first = PhaseAt(index)) StartPhase(*first);
}

void CreateMonsterManager::OnBodySelected(BodyPart*) {
  if (LevelManager::instance && LevelManager::instance->currentLevel) {
    Level& level = *LevelManager::instance->currentLevel;
    SetActiveIfSet(level.mainBodyHolder.Get(), false);
    SetActiveIfSet(level.mainReferenceBody.Get(), true);
  }
  SetActiveIfSet(selectBodyCamera.Get(), false);
  if (MonsterCreateData* leaving = PhaseAt(index)) {
    leaving->OnPhaseComplete.Invoke();
    SetActiveIfSet(leaving->cameraToUse.Get(), false);
    SetActiveIfSet(leaving->rectangleToUse.Get(), false);
  }
  index = 1;
  MonsterCreateData* first = PhaseAt(1);
  if (!first) return;  // a list without part phases is a content mistake; nothing to start
  StartPhase(*first);
  currentPhase = *first;
  count = 0;
}

void CreateMonsterManager::StartShowingParts() {
  if (partsManager) partsManager->ActivateParts(currentPhase.phase);
}

void CreateMonsterManager::AttachPart(Transform& part, const std::string& tempTag) {
  count += 1;
  // Once the last phase has been left there is no phase to move on from: a part still on the
  // table may be put on, but telling the scene its phase is full would offer Next again.
  const bool finished = !monsterData.empty() && PhaseAt(index) == nullptr;
  if (!finished && count >= currentPhase.minimumNumberOfPartsNeeded) {
    if (tempTag == Tags::FacePart)
      OnAttachedFaceParts.Invoke();
    else
      OnAttachedCurrntPart.Invoke();
  }
  if (tempTag == Tags::Arm)
    hands.emplace_back(&part);
  else if (tempTag == Tags::Leg)
    legs.emplace_back(&part);
}

void CreateMonsterManager::LoadNextPart() {
  // Once the assembly is finished there is no phase to leave; a stray call changes nothing.
  MonsterCreateData* leaving = PhaseAt(index);
  if (!leaving) return;
  SetActiveIfSet(leaving->cameraToUse.Get(), false);
  SetActiveIfSet(leaving->rectangleToUse.Get(), false);
  leaving->OnPhaseComplete.Invoke();
  index += 1;
  if (MonsterCreateData* next = PhaseAt(index)) {
    StartPhase(*next);
    currentPhase = *next;
    if (partsManager) partsManager->ActivateParts(currentPhase.phase);
    count = 0;
    return;
  }
  SetActiveIfSet(playerFullViewCamera.Get(), true);
  OnAttachedAllParts.Invoke();
  if (ReferenceBody::instance) ReferenceBody::instance->AllPartsAdded();
}

void CreateMonsterManager::Evolve() {
  if (ReferenceBody::instance) ReferenceBody::instance->Evolve();
}

void CreateMonsterManager::Move() {
  if (!ReferenceBody::instance) return;
  SetActiveIfSet(playerFollowCamera.Get(), true);
  ReferenceBody::instance->Move();
}

void CreateMonsterManager::ActivatePlayerFollowCamera() { SetActiveIfSet(playerFollowCamera.Get(), true); }

}  // namespace chimera
