#pragma once
// Debug shapes in world space, drawn over the frame only while debug drawing is switched on.
// Shapes last one frame: draw them again every frame they should show. While switched off, the
// calls cost next to nothing and keep nothing.

#include <vector>

#include "platform/core/Engine.h"

namespace chimera {

/// A line between two world points.
struct DebugLine {
  Vector3 from, to;  ///< world points
  Color color;       ///< drawn with its alpha
};

/// A solid sphere in world space.
struct DebugSphere {
  Vector3 center;  ///< world point
  float radius;    ///< world units
  Color color;     ///< unlit
};

class DebugDraw : public Service {
 public:
  /// Switched on or off from the start; the shapes of each frame go at its end.
  explicit DebugDraw(Engine& engine, bool enabled = false);

  /// Whether shapes are kept and drawn.
  bool enabled() const { return enabled_; }
  /// Switching off drops the shapes of the current frame.
  void SetEnabled(bool value);

  /// A line between two world points.
  void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::White());
  /// A line from origin along direction, as long as direction is.
  void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color = Color::White());
  /// Three great circles, one about each world axis.
  void WireSphere(const Vector3& center, float radius, const Color& color = Color::White());
  /// A solid, unlit sphere.
  void Sphere(const Vector3& center, float radius, const Color& color = Color::White());
  /// The twelve edges of a box of the given size, turned by rotation about its centre.
  void WireBox(const Vector3& center, const Vector3& size, const Color& color = Color::White(),
               const Quaternion& rotation = Quaternion::Identity());

  /// The shapes of this frame so far.
  const std::vector<DebugLine>& lines() const { return lines_; }
  const std::vector<DebugSphere>& spheres() const { return spheres_; }
  /// Drops the shapes of this frame.
  void Clear();

 private:
  std::vector<DebugLine> lines_;
  std::vector<DebugSphere> spheres_;
  bool enabled_;
};

}  // namespace chimera
