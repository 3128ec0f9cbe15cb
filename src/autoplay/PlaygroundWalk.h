#pragma once
// The autoplay's part in the walker playground: it holds "Vertical" (the W key) for a few
// seconds, as a player would, and checks that the walker travelled and that its feet stayed on
// the ground the whole way: a planted foot on the ground found below it, a stepping foot on its
// arc between the ground it left and the ground it lands on, whatever the terrain.

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace chimera {

class MultiLegWalkerCode;

class PlaygroundWalk {
 public:
  /// Frames to let the walker settle before the key goes down.
  static constexpr int kSettleFrames = 20;
  /// Frames the key is held: four seconds at the autoplay's frame time.
  static constexpr int kHoldFrames = 240;
  /// World units the walker must cover while the key is held.
  static constexpr float kTravelNeeded = 2;
  /// How far a foot may sink below the ground (the physics' rounding).
  static constexpr float kBelowGround = 0.05f;
  /// How far a planted foot may stand above the ground below it: it settles a little above.
  static constexpr float kAboveGround = 0.1f;
  /// How far above its higher end a stepping foot may be: a step lifts it 0.375 at most.
  static constexpr float kAboveArc = 0.4f;

  PlaygroundWalk(Engine& engine, ScriptedInput& script) : engine_(engine), script_(script) {}

  /// Looks at the frame that just ran and queues the next one's keys for the driven walker; true
  /// once the check is over.
  bool AfterFrame(MultiLegWalkerCode* walker);
  /// The walk is over and every check held.
  bool passed() const { return passed_; }

 private:
  void CheckFeet(const MultiLegWalkerCode& walker);
  void Finish(const MultiLegWalkerCode& walker);

  Engine& engine_;
  ScriptedInput& script_;
  int frame_ = 0;
  bool done_ = false;
  bool passed_ = false;
  Vector3 start_;
  int strayFeet_ = 0;
  // Of planted feet, the lowest and highest above the ground below them; of stepping feet, the
  // highest above the higher end of their step.
  float plantedLow_ = 1e9f;
  float plantedHigh_ = -1e9f;
  float steppingHigh_ = -1e9f;
  std::string firstStray_;
};

}  // namespace chimera
