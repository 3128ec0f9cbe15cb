#include "fight/FinalWall.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "platform/vcam/VirtualCamera.h"
#include "track/Wall.h"

namespace chimera {

void FinalWall::Awake() { instance = this; }

void FinalWall::Start() {
  for (size_t i = 0; i < walls.size(); ++i) {
    WallData& entry = walls[i];
    Wall* wall = entry.wall ? entry.wall->GetComponentInChildren<Wall>() : nullptr;
    if (!wall) {
      engine().log().Warning(gameObject().Path() + ": walls entry " + std::to_string(i) +
                             " has no active Wall to paint");
      continue;
    }
    for (Ref<Renderer>& renderer : wall->rend) {
      if (!renderer) continue;
      if (Material* material = renderer->material()) material->color = entry.wallColor;
    }
    if (wall->label) wall->label->SetText(FormatGeneral(entry.mul) + "X");
    wall->color = entry.wallColor;
  }
}

int FinalWall::WallIndex(size_t wallCount, float fac, float life) {
  // Single precision and truncation throughout, so that the row behaves the same on every
  // machine; what is not a finite number of walls reaches none.
  const float inReach = static_cast<float>(wallCount) / (100.0f / life);
  const float reached = std::isfinite(inReach) ? fac * 100.0f * std::trunc(inReach) : 0.0f;
  const float limit = 2.0e9f;
  const int p = std::isfinite(reached) ? static_cast<int>(std::clamp(reached, -limit, limit)) : 0;
  const int index = p / 100 - 1;
  if (index < 0) return 0;
  // Neither a charge above 1 nor a life above 100 may carry the villain past the last wall.
  const int last = wallCount > 0 ? static_cast<int>(wallCount) - 1 : 0;
  return index > last ? last : index;
}

void FinalWall::MoveEnemy(float fac, float life, std::function<void()> callback, Transform* mainBone) {
  callback_ = std::move(callback);
  if (finalPunchCamera) {
    finalPunchCamera->gameObject().SetActive(true);
    finalPunchCamera->follow = mainObjectHolder;
    finalPunchCamera->lookAt = mainObjectHolder;
  }
  const int index = WallIndex(walls.size(), fac, life);
  engine().log().Info("Move " + std::to_string(index));
  GameObject* target = walls.empty() ? nullptr : walls[static_cast<size_t>(index)].wall.Get();
  if (!target || !mainObjectHolder) {
    // A row without a wall to reach, or without its carrier, still ends the win.
    engine().log().Warning(gameObject().Path() + ": no wall to carry the villain to");
    if (callback_) callback_();
    return;
  }
  Transform& carrier = *mainObjectHolder;
  Vector3 destination = target->transform().position();
  destination.y = carrier.position().y;
  Ref<Rigidbody> body;
  if (mainBone) {
    mainBone->SetParent(&carrier, false);
    mainBone->SetLocalPose(Vector3::Zero(), Quaternion::Identity());
    body = mainBone->gameObject().GetComponent<Rigidbody>();
    if (body) body->SetConstraints(RigidbodyConstraints::FreezeAll);
  }
  const Ref<FinalWall> self(this);
  Tweens::Of(engine())
      .Position(carrier, destination, timeToMoveBetweenOneWall * static_cast<float>(index + 1))
      .SetEase(movementEase)
      .OnComplete([self, body] {
        if (self && self->callback_) self->callback_();
        if (body) body->SetConstraints(RigidbodyConstraints::None);
      });
}

void FinalWall::EnableAllChilds() {
  // A copy: a child that wakes up may change the hierarchy.
  const std::vector<Transform*> children = transform().children();
  for (Transform* child : children) child->gameObject().SetActive(true);
}

void FinalWall::SpawnGems(int) {}

}  // namespace chimera
