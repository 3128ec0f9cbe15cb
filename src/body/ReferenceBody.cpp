/*
 * Carries the creature from assembly to the end of its fight. Pressed parts appear as previews in
 * the slots, AllPartsAdded then collects the mesh anchors, and only after that can an evolution
 * step move them along. Move starts the run and StartFinalFight the fight. The animation commands
 * all go through SetBool, SetFloat and SetTrigger, which pass them to the active rigs.
 */
#include "body/ReferenceBody.h"

#include <algorithm>

#include "assembly/VertexData.h"
#include "common/AnimationParameters.h"
#include "evolution/EvolutionLogic.h"
#include "fight/FinalFightManager.h"
#include "flow/LevelManager.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

// The latest body to awake takes over instance.
void ReferenceBody::Awake() {
  instance = this;
  vertexDatas.clear();
}

void ReferenceBody::Start() {
  oldHands.clear();
  oldLegs.clear();
  // The visual already in the slot counts as the old head, so the first ChangeHead replaces it.
  oldHead = head && head->childCount() > 0 ? head->GetChild(0) : nullptr;
  legIndex = 0;
  GameObject& self = gameObject();
  fightManager = self.GetComponent<FinalFightManager>();
  movementController = self.GetComponent<MovementController>();
  inputManager = self.GetComponent<InputManager>();
  ragdoll = self.GetComponent<RagdollSystem>();
  // Only the height changes; entry 0 belongs to the leg set that legIndex was just reset to.
  if (objectHolder && !yPosistions.empty()) {
    Vector3 local = objectHolder->localPosition();
    objectHolder->SetLocalPosition({local.x, yPosistions[0], local.z});
  }
}

// ---- previews ----------------------------------------------------------------------------------

Transform* ReferenceBody::MakePreview(GameObject& part, Transform& slot) {
  GameObject& clone = engine().Instantiate(part, slot.position(), slot.rotation(), &slot);
  for (Renderer* renderer : clone.GetComponentsInChildren<Renderer>()) {
    // The list keeps its length, so each part of the mesh that has its own material slot gets the
    // preview material.
    renderer->SetMaterials(std::vector<Ref<Material>>(renderer->sharedMaterials.size(), mat));
  }
  Transform* visual = clone.transform().childCount() > 0 ? clone.transform().GetChild(0) : nullptr;
  // The visual alone stays: the part's own behaviours on the clone's root go with it.
  if (visual) visual->SetParent(&slot, true);
  // Has to follow the reparenting, or the visual would be destroyed with the clone.
  engine().Destroy(clone);
  return visual;
}

void ReferenceBody::ShowPreviews(GameObject* part, std::vector<Ref<Transform>>& slots,
                                 std::vector<Ref<GameObject>>& previews) {
  // Runs before the null test, so passing no part still clears the old previews.
  for (Ref<GameObject>& preview : previews) {
    if (preview) engine().Destroy(*preview);
  }
  previews.clear();
  if (!part) return;
  for (Ref<Transform>& slotRef : slots) {
    Transform* slot = slotRef.Get();
    if (!slot || !slot->gameObject().activeInHierarchy()) continue;
    // The default is hidden before the preview is made, because in an empty slot the new clone
    // would itself become the first child.
    if (slot->childCount() > 0) slot->GetChild(0)->gameObject().SetActive(false);
    if (Transform* visual = MakePreview(*part, *slot)) previews.emplace_back(&visual->gameObject());
  }
}

void ReferenceBody::ChangeHands(GameObject* part) { ShowPreviews(part, hands, oldHands); }

void ReferenceBody::ChangeLegs(GameObject* part) { ShowPreviews(part, legs, oldLegs); }

// Unlike a limb's default visual, which is only hidden, the old head is destroyed.
void ReferenceBody::ChangeHead(GameObject* part) {
  if (oldHead) engine().Destroy(oldHead->gameObject());
  if (!part || !head) return;
  oldHead = MakePreview(*part, *head);
}

// ---- shaping -------------------------------------------------------------------------------------

void ReferenceBody::GetComponetRecussive(Transform& t) {
  if (VertexData* data = t.gameObject().GetComponent<VertexData>()) {
    // The search keeps the list free of duplicates when the hierarchy is walked again.
    bool known =
        std::any_of(vertexDatas.begin(), vertexDatas.end(), [&](const Ref<VertexData>& d) { return d.Get() == data; });
    if (!known) vertexDatas.emplace_back(data);
  }
  for (Transform* child : t.children()) GetComponetRecussive(*child);
}

void ReferenceBody::AllPartsAdded() {
  if (evolutionLogic) evolutionLogic->GetAllData();
  GetComponetRecussive(transform());
}

// The evolution comes first, as the anchored parts are placed from the mesh it leaves behind.
void ReferenceBody::StepEvolution(int step) {
  if (evolutionLogic) evolutionLogic->Evolve(step);
  for (Ref<VertexData>& data : vertexDatas) {
    if (data) data->UpdateAllChildPosition();
  }
}

void ReferenceBody::Evolve() { StepEvolution(1); }

void ReferenceBody::Devolve() { StepEvolution(-1); }

// ---- animation and action commands -------------------------------------------------------------

void ReferenceBody::SetBool(const std::string& nameOfVar, bool flag) {
  for (Ref<Animator>& animator : animControllers) {
    if (animator && animator->gameObject().activeInHierarchy()) animator->SetBool(nameOfVar, flag);
  }
}

void ReferenceBody::SetFloat(const std::string& nameOfVar, float val) {
  for (Ref<Animator>& animator : animControllers) {
    if (animator && animator->gameObject().activeInHierarchy()) animator->SetFloat(nameOfVar, val);
  }
}

void ReferenceBody::SetTrigger(const std::string& nameOfVar) {
  for (Ref<Animator>& animator : animControllers) {
    if (animator && animator->gameObject().activeInHierarchy()) animator->SetTrigger(nameOfVar);
  }
}

// Walk and Run raise the same Move flag and differ only in Speed, 0 against 1. StopMovement clears
// the flag and leaves Speed alone.
void ReferenceBody::Walk() {
  SetBool(AnimationParameters::Move, true);
  SetFloat(AnimationParameters::Speed, 0.0f);
}

void ReferenceBody::Run() {
  SetBool(AnimationParameters::Move, true);
  SetFloat(AnimationParameters::Speed, 1.0f);
}

void ReferenceBody::StopMovement() { SetBool(AnimationParameters::Move, false); }

void ReferenceBody::Move() {
  if (movementController) movementController->SetEnabled(true);
  // Detaches while keeping the world pose, so the body starts running from where it stands.
  transform().SetParent(nullptr, true);
  if (inputManager) inputManager->SetEnabled(true);
  Run();
}

void ReferenceBody::Attack() { SetBool(AnimationParameters::Attack, true); }

void ReferenceBody::StopAttack() { SetBool(AnimationParameters::Attack, false); }

void ReferenceBody::StartFinalFight() {
  if (fightManager) fightManager->SetEnabled(true);
  if (!LevelManager::instance) return;
  int percentage = evolutionLogic ? evolutionLogic->GetPercentageOfPointCollected() : 0;
  float minDamage = fightManager ? fightManager->minDamage : 0.0f;
  float maxDamage = fightManager ? fightManager->maxDamage : 0.0f;
  // Blends linearly between the limits: with 2 and 10 at 25 percent, 2 + 8 * 25 / 100 gives 4.
  // Without evolution logic the percentage is 0, which leaves minDamage; without a fight manager
  // the damage is 0.
  LevelManager::instance->damage = minDamage + (maxDamage - minDamage) * static_cast<float>(percentage) / 100.0f;
}

void ReferenceBody::RotateHands() { SetBool(AnimationParameters::Rotate, true); }

void ReferenceBody::StopRotateHands() { SetBool(AnimationParameters::Rotate, false); }

void ReferenceBody::FinalPunch() { SetTrigger(AnimationParameters::Punch); }

void ReferenceBody::GameOver() {
  if (fightManager) fightManager->SetEnabled(false);
  if (evolutionLogic) evolutionLogic->SetEnabled(false);
  StopAttack();
}

}  // namespace chimera
