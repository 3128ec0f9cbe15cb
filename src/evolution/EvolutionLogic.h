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

/// On the creature's node whose collider pick-ups and gates meet.
class EvolutionLogic : public Component {
 public:
  /// The stage effects found in the body's hierarchy; rebuilt at every evolution step.
  std::vector<Ref<EvolveData>> evolveDatas;
  /// Uniform local scale of objectToScale per evolution level; the last entry is the maximum scale. Scene data.
  std::vector<float> scaleData;
  /// Apply scaleData at each evolution step; scene data.
  bool scaleObjectOnEvolve = false;
  /// The node scaled per level; scene data.
  Ref<Transform> objectToScale;
  /// Animate that scaling instead of setting it at once; scene data.
  bool tweenScale = false;
  /// Seconds the scale animation takes; scene data.
  float tweenTime = 0;
  /// Easing of the scale animation; scene data.
  Ease tweenEase = Ease::OutQuad;
  /// Point thresholds of the stages, ascending; the last is the maximum point count. Scene data.
  std::vector<int> evolveStages;
  /// The point total; read and written as EVOLVE_COUNT.
  int pointCollected = 0;
  /// The stage of the point total at its last change; -1 below the first threshold.
  int prevLevel = -1;
  /// The evolution level: steps up minus steps down, 0 at start.
  int level = 0;
  /// Raised after every evolution step; bound in the scene.
  EventList OnEvolutionComplete;
  /// The last entry of scaleData; set at start.
  float maxScale = 1;
  /// The last entry of evolveStages; set at start.
  int maxEvoPoint = 0;
  /// The lowest point count of the range; 0 at start.
  int minEvoPoint = 0;

  /// Resets the stage and level, reads the range and gives it to the progress bar.
  void Start() override;
  /// The point total.
  int EVOLVE_COUNT() const { return pointCollected; }
  /// Sets the point total: a stage change takes one evolution step, and the body is rescaled.
  void EVOLVE_COUNT(int value);
  /// The stage of a point total: -1 plus the number of thresholds it reaches.
  int CheckEvolveStage(int num) const;
  /// The percentage of the point range collected, truncated, not clamped (beyond the int range it holds at the limit).
  int GetPercentageOfPointCollected() const;
  /// A point total plus an amount, held at the int limits instead of wrapping around.
  static int AddPoints(int total, int amount);
  /// The smallest uniform scale the point total gives the body.
  static constexpr float kMinimumBodyScale = 0.1f;
  /// Collects the stage effects of the node and everything below it afresh.
  void GetAllData();
  /// Moves the level by num, applies every stage effect and the level's scale, and raises OnEvolutionComplete.
  void Evolve(int num);
  /// Adds the EvolveData of each node under t that is not collected yet.
  void GetComponetRecussive(Transform& t);
};

}  // namespace chimera
