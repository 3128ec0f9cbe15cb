#pragma once
// Brings a tutorial hint on a moment after its own object comes on, once the view has settled
// where the hint points, and takes it away at the player's first touch after that: a press, or
// a finger that is already down when the hint would come on or while it shows. A touch that
// ends before the hint comes on does not count, so a tap that starts the act still gets its hint.

#include "platform/core/Component.h"

namespace chimera {

class TutorialCue : public Component {
 public:
  /// The hint to show, such as a tutorial hand; set in the editor.
  Ref<GameObject> hint;
  /// Seconds to wait before the hint comes on (longer than the camera's blend); set in the editor.
  float delay = 0.8f;

  /// Switches the hint on, unless a finger is already down; the delayed call after enabling makes it.
  void ShowHint();

  /// Hides the hint and waits out the delay.
  void OnEnable() override;
  /// Hides the hint at the first touch while it shows.
  void Update() override;
  /// Hides the hint with the cue.
  void OnDisable() override;

 private:
  /// True while the pointer is pressed or held in this frame.
  bool Touched() const;
  /// Hides the hint for good: the cue has done its job.
  void Dismiss();
};

}  // namespace chimera
