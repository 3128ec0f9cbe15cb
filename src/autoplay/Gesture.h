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
  /// One tap of a series: where, and how many frames after the series begins it is pressed.
  struct Press {
    int frame;
    Vector2 point;
  };

  /// Down and up again on one point, holdFrames apart (0: both in one frame).
  static Gesture Tap(Vector2 point, int holdFrames);
  /// Taps at the given frames and points, each held holdFrames (0: released in its own frame);
  /// the presses come in order, each after the last one's release.
  static Gesture Taps(const std::vector<Press>& presses, int holdFrames);
  /// Down on from, a glide to to over moveFrames, a rest of holdFrames, then up.
  static Gesture Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames);
  /// The same, with the end point looked for once the press has been felt (what a press shows,
  /// such as a part's preview on its slot, can be aimed at); none lets go where it pressed. The
  /// glide's frames are told by glideFrames from the distance it goes.
  static Gesture Drag(Vector2 from, std::function<std::optional<Vector2>()> to, std::function<int(float)> glideFrames,
                      int holdFrames);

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
