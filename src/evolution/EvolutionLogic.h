#pragma once
// The creature's evolution points: they scale the body continuously and, at thresholds, move it
// through evolution stages that reshape it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/Transform.h"

namespace chimera {

class EvolveData;

class EvolutionLogic : public Component {
 public:
  std::vector<Ref<EvolveData>> evolveDatas;
  /// Uniform scale of objectToScale per evolution level; the last entry is the maximum scale.
  std::vector<float> scaleData;
  bool scaleObjectOnEvolve = false;
  Ref<Transform> objectToScale;
  bool tweenScale = false;
  float tweenTime = 0;
  Ease tweenEase = Ease::OutQuad;
  /// Point thresholds of the stages, ascending; the last is the maximum point count.
  std::vector<int> evolveStages;
  int pointCollected = 0;
  int prevLevel = -1;
  int level = 0;
  EventList OnEvolutionComplete;
  float maxScale = 1;
  int maxEvoPoint = 0;
  int minEvoPoint = 0;

  void Start() override;
  int EVOLVE_COUNT() const { return pointCollected; }
  /// Sets the point total: a stage change takes one evolution step, and the body is rescaled.
  void EVOLVE_COUNT(int value);
  /// The stage of a point total: -1 plus the number of thresholds it reaches.
  int CheckEvolveStage(int num) const;
  /// The percentage of the point range collected, truncated, not clamped.
  int GetPercentageOfPointCollected() const;
  void GetAllData();
  void Evolve(int num);
  void GetComponetRecussive(Transform& t);
};

}  // namespace chimera
