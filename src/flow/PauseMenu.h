#pragma once
// The pause: while its panel is up, game time stands still (the scaled time is 0, so the run,
// tweens, physics, animation and the villain's fight all wait) and the panel's buttons work;
// resuming goes on exactly where it stopped. Esc and P switch it in a window.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

/// One per game scene.
class PauseMenu : public Component {
 public:
  /// The pause panel; scene data. Its backdrop should be a control, so that no press while it is
  /// up reaches the game behind it.
  Ref<GameObject> panel;
  /// Raised when the game pauses; bound in the scene.
  EventList OnPaused;
  /// Raised when it resumes; bound in the scene.
  EventList OnResumed;

  /// Esc or P pauses or resumes.
  void Update() override;
  /// A pause never outlives its scene.
  void OnDisable() override;

  /// Stops game time and shows the panel; nothing while paused.
  void Pause();
  /// Hides the panel and lets game time go on at the pace it had; nothing unless paused.
  void Resume();
  void TogglePause();
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
  float heldTimeScale_ = 1;
};

}  // namespace chimera
