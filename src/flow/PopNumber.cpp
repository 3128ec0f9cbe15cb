#include "flow/PopNumber.h"

#include <cmath>
#include <memory>
#include <vector>

#include "body/ReferenceBody.h"
#include "evolution/EvolutionObjects.h"
#include "fight/Villan.h"
#include "flow/LevelManager.h"
#include "platform/core/Easing.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/Wall.h"

namespace chimera {

namespace {

template <class T>
T* On(Object* object) {
  if (auto* node = dynamic_cast<GameObject*>(object)) return node->GetComponent<T>();
  return dynamic_cast<T*>(object);
}

/// A blow's strength as the life meters count it: whole points, at least one for any hit.
std::string Damage(float amount) {
  const long points = std::lround(amount);
  return "-" + std::to_string(points < 1 ? 1 : points);
}

/// The running creature, which the numbers of the run go along with; none outside a game.
Transform* Runner() {
  ReferenceBody* creature = ReferenceBody::instance.Get();
  return creature ? &creature->transform() : nullptr;
}

/// Where a fighter's number goes: over its head, higher for a grown creature.
Vector3 Over(const Transform& fighter, float height) {
  return fighter.position() + Vector3::Up() * (height * fighter.lossyScale().y);
}

}  // namespace

void PopNumber::Pop(const std::string& text, const Vector3& at, const Color& color, Transform* follow) {
  if (!numberObject || text.empty()) return;
  GameObject& number = engine().Instantiate(*numberObject, at, Quaternion::Identity());
  std::vector<TextLabel*> labels = number.GetComponentsInChildren<TextLabel>(true);
  if (labels.empty()) {
    engine().Destroy(number);
    return;
  }
  // The label drawn last is the number itself; any under it (a shadow) keep their own colour.
  labels.back()->color = color;
  auto alphas = std::make_shared<std::vector<float>>();
  for (TextLabel* label : labels) {
    label->SetText(text);
    alphas->push_back(label->color.a);
  }
  Transform* node = &number.transform();
  Ref<GameObject> owner(&number);
  Ref<Transform> followed(follow);
  // Numbers in quick succession stand apart across the view, a column as wide as the text and a
  // gap apart, and a little up or down, so that they read as numbers, not as one line: the
  // middle, right, left in turn. One after a quiet moment takes the middle again.
  // A number that takes a column still showing an older one replaces it, so that no two ever lie
  // over each other however fast the taps come.
  const float now = engine().time().time;
  if (now - lastPop_ > lifeTime) column_ = 0;
  lastPop_ = now;
  static constexpr float kSides[kColumns] = {0, 1, -1};
  static constexpr float kLifts[kColumns] = {0, 0.45f, -0.45f};  // in text heights
  const Canvas* canvas = number.GetComponent<Canvas>();
  const float metresPerUnit = canvas ? canvas->worldUnitsPerUnit * std::fabs(node->lossyScale().y) : 0.0f;
  const float width = labels.back()->PreferredWidth() * metresPerUnit;
  const float side = kSides[column_] * std::max(spread, width * 1.25f);
  const float lift = kLifts[column_] * labels.back()->fontSize * metresPerUnit;
  if (GameObject* older = inColumn_[column_].Get()) engine().Destroy(*older);
  inColumn_[column_] = &number;
  column_ = (column_ + 1) % kColumns;
  const Camera* camera = Camera::main(engine());
  const Vector3 across = camera ? camera->transform().right() : Vector3(0, 0, 1);
  const Vector3 offset = (follow ? at - follow->position() : at) + across * side + Vector3::Up() * lift;
  const float up = rise;
  auto progress = std::make_shared<float>(0.0f);
  Engine* world = &engine();
  Tweens::Of(engine())
      .To(
          number, [progress] { return *progress; },
          [progress, node, owner, followed, offset, labels, alphas, up](float t) {
            *progress = t;
            if (!owner) return;
            const Vector3 base = followed ? followed->position() + offset : offset;
            node->SetPosition(base + Vector3::Up() * (up * Evaluate(Ease::OutCubic, t)));
            // Fully there for the first half, so it can be read, then gone by the end.
            const float shown = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
            for (size_t i = 0; i < labels.size(); ++i) labels[i]->color.a = (*alphas)[i] * shown;
          },
          1.0f, lifeTime)
      .SetEase(Ease::Linear)
      .OnComplete([world, owner] {
        if (GameObject* done = owner.Get()) world->Destroy(*done);
      });
}

void PopNumber::ShowGate(Object* gateObject) {
  const Gate* gate = On<Gate>(gateObject);
  if (!gate) return;
  std::string text;
  switch (gate->gateType) {
    case GateType::MUL:
      text = "x" + std::to_string(gate->LEVEL_CHANGE);
      break;
    case GateType::DIV:
      text = "/" + std::to_string(gate->LEVEL_CHANGE);
      break;
    case GateType::ADD:
    case GateType::SUB:
      text = (gate->gateType == GateType::ADD ? "+" : "-") + std::to_string(gate->LEVEL_CHANGE);
      if (gate->label && !gate->label->text().empty()) text += " " + gate->label->text();
      break;
  }
  Pop(text, gate->transform().position() + Vector3::Up() * height, gate->Helps() ? gainColor : lossColor, Runner());
}

void PopNumber::ShowGem(Object* gemObject) {
  const EvolutionObjects* gem = On<EvolutionObjects>(gemObject);
  if (!gem || gem->numberAdded == 0) return;
  const std::string sign = gem->numberAdded > 0 ? "+" : "";
  Pop(sign + std::to_string(gem->numberAdded), gem->transform().position() + Vector3::Up() * height,
      gem->numberAdded > 0 ? gainColor : lossColor, Runner());
}

void PopNumber::ShowWall(Object* wallObject) {
  const Wall* wall = On<Wall>(wallObject);
  if (!wall || !wall->label) return;
  Pop(wall->label->text(), wall->transform().position() + Vector3::Up() * height, wallColor);
}

void PopNumber::ShowEnemyHit(Object* levelManager) {
  const LevelManager* manager = On<LevelManager>(levelManager);
  const Villan* villain = Villan::instance.Get();
  if (!manager || !villain) return;
  Pop(Damage(manager->lastBlow), Over(villain->transform(), fighterHeight), gainColor);
}

void PopNumber::ShowPlayerHit(Object* levelManager) {
  const LevelManager* manager = On<LevelManager>(levelManager);
  const ReferenceBody* creature = ReferenceBody::instance.Get();
  if (!manager || !creature) return;
  Pop(Damage(manager->lastPunch), Over(creature->transform(), fighterHeight), lossColor);
}

}  // namespace chimera
