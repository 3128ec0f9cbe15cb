#pragma once

namespace chimera {

/// The clocks of one engine. All values in seconds.
struct Time {
  /// Scaled time of this frame (the fixed step inside fixed steps).
  float deltaTime = 0;
  /// This frame's real time, capped, without the time scale.
  float unscaledDeltaTime = 0;
  /// Scaled time since start.
  float time = 0;
  /// Unscaled (capped) time since start.
  float unscaledTime = 0;
  /// Real time since start; the time scale never affects it.
  float realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  /// The longest real frame the game takes into account.
  float maximumDeltaTime = 1.0f / 3.0f;
  /// At most this many fixed steps run in one frame.
  int maximumFixedStepsPerFrame = 5;
  /// Frames begun so far; the first frame is frame 1.
  int frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace chimera
