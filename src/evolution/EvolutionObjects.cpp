/*
 * Gives a pick-up's points to the creature entering its trigger, through EVOLVE_COUNT so that
 * stage and scale follow. Destruction comes last, since the effect and OnPicked still use the
 * pick-up.
 */
#include "evolution/EvolutionObjects.h"

#include "common/Tags.h"
#include "evolution/EvolutionLogic.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace chimera {

void EvolutionObjects::OnTriggerEnter(Collider& other) {
  GameObject& body = other.gameObject();
  if (!body.CompareTag(Tags::Player)) return;
  if (pickEffect) engine().Instantiate(*pickEffect, transform().position(), transform().rotation());
  OnPicked.Invoke(&gameObject());
  if (EvolutionLogic* logic = body.GetComponent<EvolutionLogic>())
    logic->EVOLVE_COUNT(EvolutionLogic::AddPoints(logic->pointCollected, numberAdded));
  engine().Destroy(gameObject());
}

}  // namespace chimera
