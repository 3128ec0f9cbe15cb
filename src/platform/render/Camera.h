#pragma once
// A perspective camera looking along its node's +Z, with +X right and +Y up on screen (the
// left-handed convention of the world). Screen points are pixels from the bottom-left; their z
// is the depth in world units along the camera's forward.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  /// Distances along the forward between which anything is drawn.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// What the picture is cleared to before the scene is drawn.
  Color backgroundColor{0.52f, 0.76f, 0.93f, 1.0f};

  /// The first enabled camera of an active object tagged "MainCamera" to come on, or null.
  static Camera* main(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

  /// Width over height of the picture.
  float aspect() const;
  /// The picture's size in pixels (the Screen service's, or 540x960 without one).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Left-handed perspective: camera space to clip space, depth -1 at the near plane.
  Matrix4x4 projectionMatrix() const;
  /// World to camera space (rotation and position only; scale is ignored).
  Matrix4x4 worldToCameraMatrix() const;

  /// Pixels from the bottom-left, with z the depth along the camera's forward.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// The world point at screen position (x, y) and depth z.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// The ray from the near plane through the screen point.
  Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace chimera
