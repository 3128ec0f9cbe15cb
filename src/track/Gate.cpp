/*
 * Applies a gate's counts to the creature that enters it, and derives the gate's look from the
 * same counts at edit time. On entry the partner is switched off first, then leg and arm steps run
 * through one shared routine, and evolution points are added last. The leg and arm cases differ
 * only in the index, set count and member functions handed to that routine.
 */
#include "track/Gate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "assembly/CreateMonsterManager.h"
#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "evolution/EvolutionLogic.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

namespace {

/// The operations of one limb kind that a gate step calls.
struct LimbKind {
  // A reference to the body's own field, so moves made by the manager are seen by the next step
  // even though LimbKind is passed by value.
  int& index;
  size_t sets;
  void (ReferenceBody::*show)();
  void (ReferenceBody::*hide)();
  void (CreateMonsterManager::*stepUp)();
  void (CreateMonsterManager::*stepDown)();
};

/// Takes |count| steps, reading the index afresh before each, since every step moves it.
void Step(ReferenceBody& body, LimbKind kind, int count) {
  // Counted in 64 bits because the magnitude of INT_MIN does not fit an int.
  for (int64_t i = 0; i < std::llabs(count); ++i) {
    CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
    if (count > 0) {
      // An index of -1 stands for no set shown, so the first step up reveals the limbs at set 0
      // instead of asking the manager.
      if (kind.index == -1) {
        (body.*kind.show)();
        kind.index = 0;
      } else if (kind.index + 1 < static_cast<int>(kind.sets)) {
        if (manager) (manager->*kind.stepUp)();
      }
    } else if (kind.index - 1 < 0) {
      (body.*kind.hide)();
      // Steps down from 0 or from -1 both end here, so surplus steps leave the index at -1.
      kind.index = -1;
    } else if (manager) {
      (manager->*kind.stepDown)();
    }
  }
}

/// |count| times factor for the header, held at the int limit: a count of INT_MIN has no int magnitude.
int Shown(int count, int factor) {
  // A count of -3 with factor 2 shows 6; INT_MIN with factor 2 would be 4294967296 and is held at
  // 2147483647.
  return static_cast<int>(std::min<int64_t>(std::llabs(count) * factor, std::numeric_limits<int>::max()));
}

}  // namespace

bool Gate::Helps() const { return gateType == GateType::MUL || (gateType == GateType::ADD && ren); }

void Gate::Start() {
  if (headerRen) {
    if (Material* header = headerRen->material()) header->color = Helps() ? positiveColor : negativeColor;
  }
  if (canMove) Move.Invoke();
}

void Gate::OnTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!isActive || !entering.CompareTag(Tags::Player)) return;
  OnEnter.Invoke();
  if (Gate* partner = AdjacentGate.Get()) {
    // The partner goes off even if the entering player has no ReferenceBody, since that is checked
    // later.
    partner->isActive = false;
    partner->DeActivate.Invoke();
  }
  ReferenceBody* body = entering.GetComponent<ReferenceBody>();
  // Without a ReferenceBody the evolution points are skipped too.
  if (!body) return;
  Step(*body,
       {body->legIndex, body->m_Legs.size(), &ReferenceBody::ShowAllLegs, &ReferenceBody::HideAllLegs,
        &CreateMonsterManager::AddMoreLegs, &CreateMonsterManager::ReduceLegs},
       legIncreaseCount);
  Step(*body,
       {body->handIndex, body->m_Hands.size(), &ReferenceBody::ShowAllHands, &ReferenceBody::HideAllHands,
        &CreateMonsterManager::AddMoreHands, &CreateMonsterManager::ReduceHands},
       handIncreaseCount);
  if (EvolutionLogic* evolution = entering.GetComponent<EvolutionLogic>())
    evolution->EVOLVE_COUNT(EvolutionLogic::AddPoints(evolution->EVOLVE_COUNT(), evolveCount));
}

void Gate::OnValidate() {
  LEVEL_CHANGE = 0;
  if (label) {
    int c = 0;
    // The first nonzero count, in the order legs, arms, points, decides the word and number shown,
    // although OnTriggerEnter applies all three.
    if (legIncreaseCount != 0) {
      label->SetText("LEG");
      LEVEL_CHANGE = Shown(legIncreaseCount, 2);
      c = legIncreaseCount;
    } else if (handIncreaseCount != 0) {
      label->SetText("HAND");
      LEVEL_CHANGE = Shown(handIncreaseCount, 2);
      c = handIncreaseCount;
    } else if (evolveCount != 0) {
      label->SetText("SIZE");
      LEVEL_CHANGE = Shown(evolveCount, 1);
      c = evolveCount;
    }
    // With every count at zero c stays 0 and the type set in the scene is kept.
    if (c > 0) gateType = GateType::ADD;
    if (c < 0) gateType = GateType::SUB;
  }
  bool ownLook = ren && (gateType == GateType::MUL || gateType == GateType::ADD || gateType == GateType::SUB);
  const char* prefix = ownLook ? GateIcon(gateType) : GateIcon(GateType::DIV);
  if (ren)
    SetPanelMaterial(*ren, GateMaterial(ownLook ? gateType : GateType::DIV,
                                        {mulMat.Get(), divMat.Get(), addMat.Get(), subMat.Get()}));
  // The number carries no sign, so the icon alone tells gain from loss: a leg count of -3 with a
  // panel gives "<sprite=0>6".
  if (headLabel) headLabel->SetText(prefix + std::to_string(LEVEL_CHANGE));
}

}  // namespace chimera
