#pragma once
// Input from a script: pointer presses, moves and releases and key presses, either scheduled
// for given frames (tests) or queued for the next frame (the autoplay player).

#include <map>
#include <vector>

#include "platform/input/InputFrame.h"

namespace chimera {

class ScriptedInput : public InputSource {
 public:
  struct Action {
    enum class Kind { Press, Move, Release, KeyDown, KeyUp };
    Kind kind;
    Vector2 position;
    KeyCode key = KeyCode::None;
  };

  /// Schedules an action for a frame; actions of one frame apply in the order given.
  void At(int frame, Action action) { scheduled_[frame].push_back(action); }
  /// Queues an action for the next frame that is read.
  void Queue(Action action) { queued_.push_back(action); }

  static Action Press(Vector2 p) { return {Action::Kind::Press, p}; }
  static Action Move(Vector2 p) { return {Action::Kind::Move, p}; }
  static Action Release() { return {Action::Kind::Release, {}}; }
  static Action KeyDown(KeyCode k) { return {Action::Kind::KeyDown, {}, k}; }
  static Action KeyUp(KeyCode k) { return {Action::Kind::KeyUp, {}, k}; }

  InputFrame Next(int frame) override;
  bool pointerHeld() const { return held_; }
  Vector2 pointerPosition() const { return position_; }

 private:
  void Apply(const Action& action, InputFrame& frame);

  std::map<int, std::vector<Action>> scheduled_;
  std::vector<Action> queued_;
  Vector2 position_;
  bool held_ = false;
  std::vector<KeyCode> keys_;
};

/// Plays back a recording written by Input::RecordTo, frame by frame.
class ReplayInput : public InputSource {
 public:
  /// Longest line read, in bytes: a recorded frame takes well under a hundred.
  static constexpr size_t kMaxLineLength = 1024;
  /// Most frames read: over nine hours at 60 frames a second.
  static constexpr size_t kMaxFrames = 2'000'000;

  /// Reads the whole recording; false with a message if it is not one, or if it passes a limit.
  bool Load(const std::string& path, std::string& error);
  InputFrame Next(int frame) override;
  size_t frameCount() const { return frames_.size(); }
  /// Every recorded frame has been played.
  bool finished() const { return next_ >= frames_.size(); }

 private:
  std::vector<InputFrame> frames_;
  size_t next_ = 0;
};

}  // namespace chimera
