#pragma once
// The player's pointer and keys for the current frame. The pointer is the mouse's left button
// or the first finger; both feed the same pointer. Positions are pixels from the bottom-left.

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"

namespace chimera {

class Input : public Service {
 public:
  explicit Input(Engine& engine);

  /// Where frames come from; without one the pointer stays up and no key is down.
  void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* source() const { return source_.get(); }
  /// Puts another source in place and hands back the one it replaces.
  std::unique_ptr<InputSource> ReplaceSource(std::unique_ptr<InputSource> source) {
    source_.swap(source);
    return source;
  }
  /// Writes every frame's input to a recording file; false if the file cannot be written.
  bool RecordTo(const std::string& path);
  /// Closes the recording file; what was written stays a whole recording.
  void StopRecording() { recording_.close(); }
  bool recording() const { return recording_.is_open(); }

  Vector2 pointerPosition() const { return frame_.pointer; }
  /// Pointer position as a 3D screen point (z = 0).
  Vector3 pointerScreenPoint() const { return {frame_.pointer.x, frame_.pointer.y, 0}; }
  /// The pointer as the game sees it: a press that lands on an overlay control is the control's
  /// alone, from its press to its release, so that pressing a button never also taps, drags or
  /// steers what lies behind it. The overlay reads the whole pointer from frame().
  bool GetPointerDown() const { return game_.pressed; }
  bool GetPointer() const { return game_.held; }
  bool GetPointerUp() const { return game_.released; }
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  /// "Horizontal" (left/right, A/D) or "Vertical" (down/up, S/W): -1, 0 or +1, unsmoothed.
  float GetAxisRaw(const std::string& axis) const;
  const InputFrame& frame() const { return frame_; }

  /// Overlay layers ask here whether a press lands on them; such a press does not also press
  /// a collider behind them.
  void AddPressFilter(std::function<bool(Vector2)> filter) { pressFilters_.push_back(std::move(filter)); }
  /// The press of this frame landed on an overlay control.
  bool pressOnOverlay() const { return pressOnOverlay_; }

  /// Reads the next frame from the source (the engine's first frame step does this).
  void ReadFrame();

 private:
  Engine& engine_;
  std::unique_ptr<InputSource> source_;
  std::ofstream recording_;
  InputFrame frame_;
  /// frame_'s pointer without the presses an overlay control took.
  struct GamePointer {
    bool pressed = false;
    bool held = false;
    bool released = false;
  };
  GamePointer game_;
  bool pressOnOverlay_ = false;
  bool overlayHolds_ = false;  // the press held since an earlier frame is an overlay control's
  std::vector<std::function<bool(Vector2)>> pressFilters_;
};

}  // namespace chimera
