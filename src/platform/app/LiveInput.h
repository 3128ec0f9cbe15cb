#pragma once
// The input source of a live window. The window hands it its mouse, touch and key events as
// they come; each frame then reads what happened since the last one, presses and releases
// inside one frame included. Mouse and touch feed the one pointer: whichever pressed it owns it
// until it is released, and of the fingers only the first one down counts.

#include <cstdint>
#include <memory>

#include "platform/input/ScriptedInput.h"

namespace chimera {

class Engine;

class LiveInput : public InputSource {
 public:
  /// The window's size in its own coordinates (those of mouse events) and in drawable pixels.
  void SetSizes(Vector2 window, Vector2 drawable);

  /// Mouse positions are window coordinates from the top-left.
  void MouseButton(bool down, Vector2 position);
  /// The mouse moved, pressed or not.
  void MouseMoved(Vector2 position);
  /// Finger positions are fractions of the window from the top-left.
  void FingerDown(int64_t finger, Vector2 position);
  /// Only the finger that holds the pointer moves or releases it.
  void FingerMoved(int64_t finger, Vector2 position);
  void FingerUp(int64_t finger, Vector2 position);
  /// A key went down or up (repeats are not passed on).
  void Key(KeyCode key, bool down);

  /// What happened since the last frame was read.
  InputFrame Next(int frame) override { return events_.Next(frame); }

 private:
  enum class Owner { None, Mouse, Finger };
  /// Drawable pixels from the bottom-left.
  Vector2 FromWindow(Vector2 position) const;
  Vector2 FromFraction(Vector2 position) const;

  ScriptedInput events_;
  Vector2 window_{1, 1};
  Vector2 drawable_{1, 1};
  Owner owner_ = Owner::None;
  int64_t finger_ = 0;
};

/// Hands the Input service a window's live events while the window keeps feeding them; the
/// events outlive whichever of the two goes first.
class ForwardedInput : public InputSource {
 public:
  explicit ForwardedInput(std::shared_ptr<LiveInput> live) : live_(std::move(live)) {}
  /// What the window's events made of this frame.
  InputFrame Next(int frame) override { return live_->Next(frame); }

 private:
  std::shared_ptr<LiveInput> live_;
};

/// Gives the engine's Input service the window's live events, unless another source (a replay,
/// the autoplay) already feeds it; called each frame, since a scene may set the service up late.
void ForwardLiveInput(Engine& engine, const std::shared_ptr<LiveInput>& live);

}  // namespace chimera
