/*
 * Builds gestures as steps stamped with a frame number, which Play queues, one frame per call.
 * Steps must be appended in frame order, since Play stops at the first one still ahead. A drag
 * with a deferred end holds only its press until the second call, which looks up the end and
 * appends the glide.
 */
#include "autoplay/Gesture.h"

#include <utility>

namespace chimera {

Gesture Gesture::Tap(Vector2 point) {
  Gesture g;
  g.steps_ = {{0, ScriptedInput::Press(point)}, {1, ScriptedInput::Release()}};
  return g;
}

Gesture Gesture::Taps(Vector2 point, int count, int every) {
  Gesture g;
  for (int i = 0; i < count; ++i) {
    g.steps_.push_back({i * every, ScriptedInput::Press(point)});
    g.steps_.push_back({i * every, ScriptedInput::Release()});
  }
  return g;
}

Gesture Gesture::Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
  Gesture g;
  g.steps_.push_back({0, ScriptedInput::Press(from)});
  g.Glide(from, to, moveFrames, holdFrames);
  return g;
}

Gesture Gesture::Drag(Vector2 from, std::function<std::optional<Vector2>()> to, int moveFrames, int holdFrames) {
  Gesture g;
  g.steps_.push_back({0, ScriptedInput::Press(from)});
  // While this is set, done() stays false even though the press is the only step and already
  // queued.
  g.afterPress_ = [from, to = std::move(to), moveFrames, holdFrames](Gesture& self) {
    self.Glide(from, to().value_or(from), moveFrames, holdFrames);
  };
  return g;
}

void Gesture::Glide(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
  for (int i = 1; i <= moveFrames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    steps_.push_back({i, ScriptedInput::Move(from + (to - from) * t)});
  }
  // With moveFrames 4 and holdFrames 2 the release falls on frame 7, so frames 5 and 6 rest.
  steps_.push_back({moveFrames + holdFrames + 1, ScriptedInput::Release()});
}

bool Gesture::Play(ScriptedInput& script) {
  // The press went out on the last call and has been felt by the frame that just ran.
  if (frame_ == 1 && afterPress_) std::exchange(afterPress_, nullptr)(*this);
  while (next_ < steps_.size() && steps_[next_].frame <= frame_) script.Queue(steps_[next_++].action);
  ++frame_;
  return !done();
}

}  // namespace chimera
