/*
 * Breaks a wall once, on contact with a suitably tagged object. Break spawns the pre-broken copy,
 * pushes and tints what a sphere query finds, hides the wall's own mesh and collider, and raises
 * OnBreak last. Each direct child of the copy gets its own routine, which later removes it.
 */
#include "track/Wall.h"

#include "common/Tags.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace chimera {

void Wall::Start() { flag = false; }

void Wall::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject.Get();
  if (!other || !(other->CompareTag(Tags::Villan) || other->CompareTag(Tags::WallCollider))) return;
  if (flag) return;
  Break();
}

void Wall::Break() {
  // Set before any other work, so a further contact returns early in OnCollisionEnter.
  flag = true;
  const Vector3 centre = transform().position();
  if (brokenWall) {
    GameObject& broken = engine().Instantiate(*brokenWall, centre, transform().rotation());
    // The pieces are gathered first: each routine runs at once up to its first wait.
    std::vector<Ref<Transform>> pieces(broken.transform().children().begin(), broken.transform().children().end());
    for (Ref<Transform>& piece : pieces) StartRoutine(BrokenPieceProcedure(piece));
  }
  // The pieces are found by position and layer, not taken from the copy, so the copy has to exist
  // before this query.
  for (Collider* found : engine().Get<Physics>().OverlapSphere(centre, radius, layer)) {
    GameObject& piece = found->gameObject();
    if (Rigidbody* body = piece.GetComponent<Rigidbody>()) body->AddExplosionForce(force, centre, force);
    if (Renderer* renderer = piece.GetComponent<Renderer>()) {
      if (Material* material = renderer->material()) material->color = color;
    }
  }
  // The wall object itself stays, only unseen and without collision, as the piece routines were
  // started on it.
  if (MeshRenderer* own = gameObject().GetComponent<MeshRenderer>()) own->SetEnabled(false);
  if (Collider* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  try {
    OnBreak.Invoke();
  } catch (...) {
    // A broken handler must not undo the break, nor stop the run-out.
    engine().log().Warning("Issue in Event Calls");
  }
}

Routine Wall::BrokenPieceProcedure(Ref<Transform> t) {
  co_await WaitRealSeconds{2.0f};
  // The piece may be destroyed during either wait, so the Ref is tested after both.
  if (!t) co_return;
  if (MeshCollider* collider = t->gameObject().GetComponent<MeshCollider>()) collider->SetIsTrigger(true);
  co_await WaitRealSeconds{2.0f};
  if (t) engine().Destroy(t->gameObject());
}

}  // namespace chimera
