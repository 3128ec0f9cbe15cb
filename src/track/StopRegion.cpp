/*
 * Takes the player's creature over at the end of the track. A trigger contact is resolved to the
 * object carrying the ReferenceBody, whose movement and input components are switched off before a
 * linear tween glides it to the stop point. When the glide ends, the body's movement is stopped
 * and a half-second turn follows. The end of that turn tells the LevelManager that the player has
 * arrived.
 */
#include "track/StopRegion.h"

#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "flow/LevelManager.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/DebugDraw.h"
#include "platform/tween/Tweens.h"

namespace chimera {

GameObject& StopRegion::Mover(Collider& entering) {
  // The creature's tagged collider sits on its torso, below the root that runs and fights.
  for (Transform* node = &entering.transform(); node; node = node->parent()) {
    if (node->gameObject().GetComponent<ReferenceBody>()) return node->gameObject();
  }
  return entering.gameObject();
}

void StopRegion::OnTriggerEnter(Collider& other) {
  // Contacts reach disabled components too; the region's own enabled flag is its one-shot latch.
  if (!enabled() || !other.gameObject().CompareTag(Tags::Player) || !stopPoint) return;
  StopSequence(Mover(other));
}

void StopRegion::StopSequence(GameObject& creature) {
  if (MovementController* movement = creature.GetComponent<MovementController>()) movement->SetEnabled(false);
  if (InputManager* input = creature.GetComponent<InputManager>()) input->SetEnabled(false);
  Tweens& tweens = Tweens::Of(engine());
  const Ref<StopRegion> self(this);
  // The callbacks outlive this call, so they carry Refs that are tested before use.
  const Ref<GameObject> mover(&creature);
  const Ref<Transform> point = stopPoint;
  tweens.Position(creature.transform(), point->position(), movementTime)
      .SetEase(Ease::Linear)
      .OnUpdate([self, mover, point] {
        if (mover && point) {
          Transform& t = mover->transform();
          Vector3 target = point->position();
          // Aims at the stop point but at the creature's own height, so a higher or lower point
          // does not tilt it.
          t.LookAt({target.x, t.position().y, target.z});
        }
        if (self) self->SetEnabled(false);
      })
      .OnComplete([mover, &tweens] {
        // Without the creature the chain ends here: neither the turn nor the notice to the
        // LevelManager happens.
        if (!mover) return;
        if (ReferenceBody* body = mover->GetComponent<ReferenceBody>()) body->StopMovement();
        tweens.Rotation(mover->transform(), {0, -90, 0}, 0.5f, RotateMode::Shortest).OnComplete([] {
          if (LevelManager::instance) LevelManager::instance->PlayerReachedEnd();
        });
      });
}

void StopRegion::OnDrawGizmos() {
  DebugDraw* debug = engine().FindService<DebugDraw>();
  if (!debug || !box) return;
  const float scale = transform().localScale().x;
  debug->WireBox(transform().position() + box->center(), box->size() * scale, Color(1, 0, 0, 1));
  if (stopPoint) debug->DrawRay(stopPoint->position(), Vector3::Up(), Color(0, 0, 1, 1));
}

}  // namespace chimera
