#pragma once
// Finger movements the autoplay player makes, as timed pointer actions.

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/ScriptedInput.h"

namespace chimera {

/// One finger movement, played out frame by frame.
class Gesture {
 public:
  /// Down and up again on one point, one frame apart.
  static Gesture Tap(Vector2 point);
  /// count quick taps on one point, each a press and release within one frame, every frames apart.
  static Gesture Taps(Vector2 point, int count, int every);
  /// Down on from, a glide to to over moveFrames, a rest of holdFrames, then up.
  static Gesture Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames);
  /// The same, with the end point looked for once the press has been felt (what a press shows,
  /// such as a part's preview on its slot, can be aimed at); none lets go where it pressed.
  static Gesture Drag(Vector2 from, std::function<std::optional<Vector2>()> to, int moveFrames, int holdFrames);

  /// Queues this frame's actions on the script; false once the gesture is over.
  bool Play(ScriptedInput& script);
  /// Every action has been queued.
  bool done() const { return next_ >= steps_.size() && !afterPress_; }

 private:
  struct Step {
    int frame;
    ScriptedInput::Action action;
  };
  /// Appends the glide from from to to and the release, starting at frame 1.
  void Glide(Vector2 from, Vector2 to, int moveFrames, int holdFrames);

  std::vector<Step> steps_;
  std::function<void(Gesture&)> afterPress_;
  size_t next_ = 0;
  int frame_ = 0;
};

}  // namespace chimera
