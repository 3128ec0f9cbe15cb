#pragma once
// Which act of the game is being played, for the frame figures: read from the game's own state
// each frame, so that nothing has to announce a change of act.

#include "platform/core/Object.h"

namespace chimera {

class Engine;
class ReferenceBody;

/// Tells the act of the frame; one per engine, asked at every frame's end.
class GameActs {
 public:
  /// "loading" in the loading scene; in a level "assembly" until the creature starts to run,
  /// "run" from then on (its walk into the stop point included), "fight" once the fight starts,
  /// then "run-out" after a win (the final punch and the villain's flight through the walls) or
  /// "loss" after a loss; "playground" in any other scene. The names live as long as the program.
  const char* Current(const Engine& engine);

 private:
  /// The creature that has started to run in this attempt; the run's controller is switched off
  /// again at the stop region, and the run goes on until the fight.
  Ref<ReferenceBody> ran_;
};

}  // namespace chimera
