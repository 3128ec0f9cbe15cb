#pragma once
// A short pop that shows a scene event: the object comes on, springs from nothing to its size,
// stays a moment and goes again. Works for overlay labels (their node's scale sizes them) and
// scene objects alike; cloned effects remove themselves when done.

#include "platform/core/Component.h"

namespace chimera {

class PopEffect : public Component {
 public:
  /// The uniform scale the object springs to; set in the editor.
  float size = 1;
  /// Seconds the spring takes; set in the editor.
  float growTime = 0.25f;
  /// Seconds the object stays at its size before it goes; set in the editor.
  float showTime = 0.8f;
  /// Play as soon as the object starts (effects cloned where something happened); set in the editor.
  bool playOnStart = false;
  /// Remove the object when done instead of switching it off (clones); set in the editor.
  bool destroyWhenDone = false;

  /// Shows the pop from the start, even while one runs; bound to event lists and channels.
  void Play();
  /// Ends the pop: switches the object off or removes it.
  void Finish();

  /// Plays when asked to.
  void Start() override;
};

}  // namespace chimera
