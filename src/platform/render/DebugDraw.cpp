/*
 * Collects debug lines and solid spheres for one frame and drops them in the Cleanup phase. Rays,
 * wire spheres and boxes are broken down into lines that pass through DrawLine, so its checks
 * cover them too; solid spheres have their own list and checks.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>

namespace chimera {

namespace {
// Steps of 15 degrees, which makes 72 lines for a wire sphere.
constexpr int kCircleSegments = 24;
}

DebugDraw::DebugDraw(Engine& engine, bool enabled) : enabled_(enabled) {
  engine.AddHook(
      FramePhase::Cleanup, [this] { Clear(); }, this);
}

void DebugDraw::SetEnabled(bool value) {
  enabled_ = value;
  if (!enabled_) Clear();
}

void DebugDraw::Clear() {
  lines_.clear();
  spheres_.clear();
}

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
  // One NaN or infinite coordinate drops the whole line.
  if (!enabled_ || !from.IsFinite() || !to.IsFinite()) return;
  lines_.push_back({from, to, color});
}

void DebugDraw::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color) {
  DrawLine(origin, origin + direction, color);
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color) {
  if (!enabled_) return;
  // Each pair of axes spans the plane of one circle.
  const Vector3 axes[3][2] = {
      {Vector3::Right(), Vector3::Up()}, {Vector3::Up(), Vector3::Forward()}, {Vector3::Forward(), Vector3::Right()}};
  for (const auto& axis : axes) {
    Vector3 previous = center + axis[0] * radius;
    for (int s = 1; s <= kCircleSegments; ++s) {
      // The last step reaches the full turn, so the circle closes on its starting point.
      float angle = 2.0f * Mathf::PI * static_cast<float>(s) / kCircleSegments;
      Vector3 next = center + (axis[0] * std::cos(angle) + axis[1] * std::sin(angle)) * radius;
      DrawLine(previous, next, color);
      previous = next;
    }
  }
}

void DebugDraw::Sphere(const Vector3& center, float radius, const Color& color) {
  if (!enabled_ || !center.IsFinite() || !std::isfinite(radius)) return;
  spheres_.push_back({center, radius, color});
}

void DebugDraw::WireBox(const Vector3& center, const Vector3& size, const Color& color, const Quaternion& rotation) {
  if (!enabled_) return;
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is +x, -y, +z. Scaling
    // comes before the rotation, so size is measured along the box's own axes.
    Vector3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corners[i] = center + rotation * Vector3::Scale(local, size);
  }
  // Corners differing in exactly one bit share an edge.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Drawing only from the corner whose bit is clear gives each edge once: corner 0 draws
      // three, corner 7 none, twelve in all.
      if (!(i & bit)) DrawLine(corners[i], corners[i | bit], color);
    }
  }
}

}  // namespace chimera
