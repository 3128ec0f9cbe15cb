#pragma once
// What the player did during one frame, as every input source reports it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace chimera {

enum class KeyCode : int { None, Space, Escape, Return, Left, Right, Up, Down, A, D, S, W, M, F2, F11, P, Count };

/// The key's name in recordings and scripts ("Space", "Left", ...).
const char* KeyName(KeyCode key);
KeyCode KeyFromName(std::string_view name);

struct InputFrame {
  /// Pointer position in pixels, origin at the bottom-left of the screen, y upward.
  Vector2 pointer;
  bool pointerHeld = false;      // down at the end of the frame
  bool pointerPressed = false;   // went down during the frame
  bool pointerReleased = false;  // went up during the frame (possibly after going down in it)
  std::vector<KeyCode> keysHeld;
  std::vector<KeyCode> keysPressed;
  std::vector<KeyCode> keysReleased;

  bool operator==(const InputFrame&) const = default;
  /// One line of a recording.
  std::string Serialize() const;
  /// Parses a recorded line; false if it is not one.
  static bool Parse(std::string_view line, InputFrame& out);
};

/// Where the frames come from: the live window, a script, or a recording.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// The input of frame number frame (the first frame is 1).
  virtual InputFrame Next(int frame) = 0;
};

}  // namespace chimera
