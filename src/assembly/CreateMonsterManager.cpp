#include "assembly/CreateMonsterManager.h"

#include "assembly/PartsManager.h"
#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"

namespace chimera {

namespace {
void SetActive(Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

MonsterCreateData* CreateMonsterManager::PhaseAt(int position) {
  if (position < 0 || position >= static_cast<int>(monsterData.size())) return nullptr;
  return &monsterData[static_cast<size_t>(position)];
}

void CreateMonsterManager::StartPhase(MonsterCreateData& phase) {
  SetActive(phase.cameraToUse, true);
  SetActive(phase.rectangleToUse, true);
  phase.OnPhaseStart.Invoke();
}

void CreateMonsterManager::Start() {
  SetActive(selectBodyCamera, true);
  legs.clear();
  hands.clear();
  if (MonsterCreateData* first = PhaseAt(index)) StartPhase(*first);
}

void CreateMonsterManager::OnBodySelected(BodyPart*) {
  if (LevelManager::instance && LevelManager::instance->currentLevel) {
    Level& level = *LevelManager::instance->currentLevel;
    SetActive(level.mainBodyHolder, false);
    SetActive(level.mainReferenceBody, true);
  }
  SetActive(selectBodyCamera, false);
  if (MonsterCreateData* leaving = PhaseAt(index)) {
    leaving->OnPhaseComplete.Invoke();
    SetActive(leaving->cameraToUse, false);
    SetActive(leaving->rectangleToUse, false);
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
  if (count >= currentPhase.minimumNumberOfPartsNeeded) {
    if (tempTag == Tags::FacePart) OnAttachedFaceParts.Invoke();
    else OnAttachedCurrntPart.Invoke();
  }
  if (tempTag == Tags::Arm) hands.emplace_back(&part);
  else if (tempTag == Tags::Leg) legs.emplace_back(&part);
}

void CreateMonsterManager::LoadNextPart() {
  // Once the assembly is finished there is no phase to leave; a stray call changes nothing.
  MonsterCreateData* leaving = PhaseAt(index);
  if (!leaving) return;
  SetActive(leaving->cameraToUse, false);
  SetActive(leaving->rectangleToUse, false);
  leaving->OnPhaseComplete.Invoke();
  index += 1;
  if (MonsterCreateData* next = PhaseAt(index)) {
    StartPhase(*next);
    currentPhase = *next;
    if (partsManager) partsManager->ActivateParts(currentPhase.phase);
    count = 0;
    return;
  }
  SetActive(playerFullViewCamera, true);
  OnAttachedAllParts.Invoke();
  if (ReferenceBody::instance) ReferenceBody::instance->AllPartsAdded();
}

void CreateMonsterManager::Evolve() {
  if (ReferenceBody::instance) ReferenceBody::instance->Evolve();
}

void CreateMonsterManager::Move() {
  if (!ReferenceBody::instance) return;
  SetActive(playerFollowCamera, true);
  ReferenceBody::instance->Move();
}

void CreateMonsterManager::ActivatePlayerFollowCamera() { SetActive(playerFollowCamera, true); }

}  // namespace chimera
