#include "evolution/EvolutionLogic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "body/ReferenceBody.h"
#include "evolution/EvolveData.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace chimera {

void EvolutionLogic::Start() {
  prevLevel = -1;
  level = 0;
  maxScale = scaleData.empty() ? 1.0f : scaleData.back();
  maxEvoPoint = evolveStages.empty() ? 0 : evolveStages.back();
  minEvoPoint = 0;
  if (UIManager::instance)
    UIManager::instance->SetSlider(static_cast<float>(minEvoPoint), static_cast<float>(maxEvoPoint));
}

int EvolutionLogic::CheckEvolveStage(int num) const {
  return -1 +
         static_cast<int>(std::count_if(evolveStages.begin(), evolveStages.end(), [num](int t) { return t <= num; }));
}

int EvolutionLogic::GetPercentageOfPointCollected() const {
  if (maxEvoPoint == minEvoPoint) return 0;
  // In 64 bits the product cannot overflow for any pair of int totals; the quotient can still
  // pass the int range when the range of points is narrow, so it is held at the int limits.
  const int64_t percentage = (int64_t{pointCollected} - minEvoPoint) * 100 / (int64_t{maxEvoPoint} - minEvoPoint);
  return static_cast<int>(
      std::clamp<int64_t>(percentage, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int EvolutionLogic::AddPoints(int total, int amount) {
  const int64_t sum = int64_t{total} + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void EvolutionLogic::EVOLVE_COUNT(int value) {
  pointCollected = value;
  int stage = CheckEvolveStage(value);
  if (ReferenceBody::instance) {
    if (stage > prevLevel)
      ReferenceBody::instance->Evolve();
    else if (stage < prevLevel)
      ReferenceBody::instance->Devolve();
  }
  prevLevel = stage;
  float s = (maxScale - 1.0f) * static_cast<float>(GetPercentageOfPointCollected()) / 100.0f + 1.0f;
  // Far below the minimum the line passes zero: a body scaled to nothing or mirrored, and mesh
  // anchors divided by it. The body stops shrinking at a small positive size instead.
  s = std::max(s, kMinimumBodyScale);
  transform().SetLocalScale({s, s, s});
  if (UIManager::instance) UIManager::instance->UpdateSlider(static_cast<float>(pointCollected));
}

void EvolutionLogic::GetAllData() {
  evolveDatas.clear();
  GetComponetRecussive(transform());
}

void EvolutionLogic::GetComponetRecussive(Transform& t) {
  if (EvolveData* data = t.gameObject().GetComponent<EvolveData>()) {
    bool known =
        std::any_of(evolveDatas.begin(), evolveDatas.end(), [&](const Ref<EvolveData>& d) { return d.Get() == data; });
    if (!known) evolveDatas.emplace_back(data);
  }
  for (Transform* child : t.children()) GetComponetRecussive(*child);
}

void EvolutionLogic::Evolve(int num) {
  GetAllData();
  level += num;
  for (Ref<EvolveData>& data : evolveDatas) {
    if (data) data->Evolve(level);
  }
  if (level >= 0 && level < static_cast<int>(scaleData.size()) && scaleObjectOnEvolve && objectToScale) {
    float target = scaleData[static_cast<size_t>(level)];
    if (tweenScale)
      Tweens::Of(engine()).Scale(*objectToScale, target, tweenTime).SetEase(tweenEase);
    else
      objectToScale->SetLocalScale(Vector3::One() * target);
  }
  OnEvolutionComplete.Invoke();
}

}  // namespace chimera
