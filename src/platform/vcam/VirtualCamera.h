#pragma once
// A virtual camera: a pose and field of view that the CameraBrain on the main camera may show.
// Cameras are switched by activation; the brain shows the live one of highest priority.
//
// With a follow target the camera sits at the target's world position plus followOffset (a
// world-space offset), reached with damping; with a look-at target it faces that target, or the
// point lookAtOffset from it (a runner's camera looks ahead of the runner, at the road to come).
// Otherwise it keeps its own node's pose. A camera that follows or looks writes the pose it
// computes into its own node, so the scene shows where it is.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MixingCamera;

/// What a virtual camera shows.
struct CameraState {
  /// World position.
  Vector3 position;
  /// World rotation.
  Quaternion rotation;
  /// Vertical field of view in degrees.
  float fieldOfView = 60;

  /// Position and field of view interpolated, rotation turned the short way; t clamped to [0, 1].
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
  /// As Lerp, but the position swings around the vertical through pivot (the short way round, with
  /// distance and height interpolated), so that a blend between two views of one subject never
  /// passes through the subject, and the view turns so that the pivot stays where both views
  /// frame it.
  static CameraState LerpAround(const CameraState& a, const CameraState& b, float t, const Vector3& pivot);
};

class VirtualCamera : public Component {
 public:
  /// The brain shows the live camera of highest priority; among equals, the latest activated.
  int priority = 10;
  /// The node the camera keeps followOffset from; none: it stays at its own node.
  Ref<Transform> follow;
  /// The node the camera faces; none: it keeps its own node's rotation.
  Ref<Transform> lookAt;
  /// From the follow target to the camera, in world space.
  Vector3 followOffset{0, 0, -10};
  /// From the look-at target to the point the camera faces, in world space.
  Vector3 lookAtOffset;
  /// Seconds the follow position takes to close about two thirds of a gap; 0 follows rigidly.
  float damping = 0;
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  /// How much of a brain's shake this camera passes on: 1 all of it, 0 none (a still view).
  float shakeGain = 1;

  /// The state as of this frame's update.
  const CameraState& state() const { return state_; }
  /// Brings the state up to date for this frame; later calls in the same frame do nothing.
  void UpdateState();
  /// The mixing camera this camera is a child camera of, or null.
  MixingCamera* mixer() const;
  /// Enabling order, for the brain's choice among equal priorities (larger is later).
  uint64_t activationOrder() const { return activation_; }

  /// Counts as the latest activated camera from now on.
  void OnEnable() override;
  /// Lets go of its targets and stays where it is, to watch what it followed fly off; scenes
  /// call it by name.
  void Hold();

 protected:
  /// The state for this frame, given the frame's time.
  virtual CameraState Compute(float deltaTime);
  /// The node's own world pose with this camera's field of view.
  CameraState OwnState() const;

 private:
  friend class CameraRegistry;
  CameraState state_;
  int updatedFrame_ = -1;
  uint64_t activation_ = 0;
  bool listed_ = false;  // in the registry's list
  bool snap_ = true;     // the next update ignores damping
};

}  // namespace chimera
