#include "track/GateRows.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "body/ReferenceBody.h"
#include "common/Level.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/MultiplayerGate.h"

namespace chimera {

namespace {
// Gates this close along the road stand in one row (a pair side by side).
constexpr float kSameRow = 0.5f;
}  // namespace

void GateRows::Gather(Level& level) {
  rows_.clear();
  gathered_ = &level;
  std::vector<GameObject*> standing;
  for (Gate* gate : level.gameObject().GetComponentsInChildren<Gate>(true)) standing.push_back(&gate->gameObject());
  for (MultiplayerGate* arch : level.gameObject().GetComponentsInChildren<MultiplayerGate>(true))
    standing.push_back(&arch->gameObject());
  // The creature runs toward -X: the first row it meets has the largest x.
  std::sort(standing.begin(), standing.end(), [](const GameObject* a, const GameObject* b) {
    return a->transform().position().x > b->transform().position().x;
  });
  for (GameObject* object : standing) {
    const float x = object->transform().position().x;
    if (rows_.empty() || rows_.back().x - x > kSameRow) rows_.push_back({x, {}, {}, false});
    Row& row = rows_.back();
    row.objects.emplace_back(object);
    for (Canvas* canvas : object->GetComponentsInChildren<Canvas>(true)) {
      Sign sign{canvas, nullptr, 0};
      // The text grows inside the canvas, whose own rectangle stays what the sign takes up.
      for (TextLabel* label : canvas->gameObject().GetComponentsInChildren<TextLabel>(true)) {
        if (&label->gameObject() == &canvas->gameObject() || label->fontSize <= sign.fontSize) continue;
        sign.text = &label->transform();
        sign.fontSize = label->fontSize;
      }
      row.signs.push_back(sign);
    }
  }
}

void GateRows::Update() {
  const LevelManager* levels = LevelManager::instance.Get();
  Level* level = levels ? levels->currentLevel.Get() : nullptr;
  if (!level) return;
  if (gathered_.Get() != level) Gather(*level);
  // Until a torso is chosen there is no creature, and the track is out of sight.
  const ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return;
  const float x = body->transform().position().x;
  const float deltaTime = engine().time().deltaTime;
  int rank = 0;
  for (Row& row : rows_) {
    if (row.x < x) {
      Show(row, rank++, deltaTime);
      continue;
    }
    Show(row, -1, deltaTime);
    if (!row.sinking && x < row.x - sinkAfter) Sink(row);
  }
}

float GateRows::GrowthFor(const Sign& sign) const {
  const Screen* screen = engine().FindService<Screen>();
  const Canvas* canvas = sign.canvas.Get();
  if (!screen || !canvas || !(sign.fontSize > 0)) return 1;
  // Pixels of the text's em at its own size: the canvas's pixels per unit times the font size.
  const float pixels = canvas->rootFrame().scale.y * sign.fontSize;
  if (!(pixels > 0)) return 1;
  return std::clamp(nextTextHeight * static_cast<float>(screen->height) / pixels, 1.0f, std::max(maxGrowth, 1.0f));
}

void GateRows::Show(Row& row, int rank, float deltaTime) {
  const float alpha = rank == 0 ? 1.0f : (rank > 0 && rank < rowsShown ? laterAlpha : 0.0f);
  const float fade = fadeTime > 0 ? deltaTime / fadeTime : 1.0f;
  for (Sign& sign : row.signs) {
    Canvas* canvas = sign.canvas.Get();
    if (!canvas) continue;
    canvas->alpha = Mathf::MoveTowards(canvas->alpha, alpha, fade);
    Transform* text = sign.text.Get();
    if (!text) continue;
    // A row that becomes the next one grows over the fade time, not at once.
    const float goal = rank == 0 ? GrowthFor(sign) : 1.0f;
    const float growth = Mathf::MoveTowards(text->localScale().x, goal, (std::max(maxGrowth, 1.0f) - 1.0f) * fade);
    text->SetLocalScale({growth, growth, 1});
  }
}

void GateRows::Sink(Row& row) {
  row.sinking = true;
  for (Ref<GameObject>& entry : row.objects) {
    GameObject* object = entry.Get();
    if (!object || !object->activeInHierarchy()) continue;
    Transform* node = &object->transform();
    Ref<GameObject> owner(object);
    const float top = node->position().y;
    const float depth = sinkDepth;
    auto sunk = std::make_shared<float>(0.0f);
    // Only the height is moved: a gate that slides across the road keeps sliding as it goes down.
    Tweens::Of(engine())
        .To(
            *object, [sunk] { return *sunk; },
            [sunk, node, owner, top, depth](float t) {
              *sunk = t;
              if (!owner) return;
              Vector3 at = node->position();
              at.y = top - depth * t;
              node->SetPosition(at);
            },
            1.0f, sinkTime)
        .SetEase(Ease::InQuad)
        .OnComplete([owner] {
          if (GameObject* done = owner.Get()) done->SetActive(false);
        });
  }
}

}  // namespace chimera
