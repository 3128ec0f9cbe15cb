/*
 * Play records each material with its own colour, Update blends back towards those records, and
 * OnDisable restores them at once if a flash is running.
 */
#include "platform/render/FlashTint.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace chimera {

void FlashTint::Play() {
  if (!isActiveAndEnabled()) return;
  // A restart midway keeps the first records; taking them again would save tinted colours as the
  // materials' own.
  if (!playing_) {
    painted_.clear();
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>()) {
      for (Ref<Material>& material : renderer->materials()) {
        if (material) painted_.push_back({material, material->color});
      }
    }
  }
  playing_ = true;
  age_ = 0;
  Paint(1);
}

void FlashTint::Paint(float amount) {
  for (Painted& p : painted_) {
    if (Material* material = p.material.Get()) {
      const Color c = Color::Lerp(p.own, color, amount);
      material->color = {c.r, c.g, c.b, p.own.a};
    }
  }
}

void FlashTint::Update() {
  if (!playing_) return;
  age_ += engine().time().deltaTime;
  const float left = duration > 0 ? 1 - age_ / duration : 0;
  if (left <= 0) {
    Paint(0);
    playing_ = false;
    return;
  }
  // Squaring makes the tint drop fast and then ease out: halfway through, 0.25 of it is left.
  Paint(left * left);
}

void FlashTint::OnDisable() {
  if (!playing_) return;
  Paint(0);
  playing_ = false;
}

}  // namespace chimera
