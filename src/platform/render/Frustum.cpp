/*
 * Computes a bounding sphere for a mesh and tests spheres against the six planes of a
 * view-projection matrix. The test takes the sphere in the space the matrix maps from, so
 * mesh-space bounds must be brought there first.
 */
#include "platform/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace chimera {

MeshBounds BoundsOf(const Mesh& mesh) {
  if (mesh.vertices.empty()) return {};
  Vector3 low = mesh.vertices.front(), high = low;
  for (const Vector3& v : mesh.vertices) {
    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
  }
  MeshBounds bounds{(low + high) * 0.5f, 0};
  // The radius holds squared distances until the root below. Vertices at x = -1 and 3 give centre
  // 1 and radius 2.
  for (const Vector3& v : mesh.vertices)
    bounds.radius = std::max(bounds.radius, Vector3::SqrDistance(v, bounds.center));
  bounds.radius = std::sqrt(bounds.radius);
  return bounds;
}

Frustum::Frustum(const Matrix4x4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      float* plane = planes_[axis * 2 + side];
      const float sign = side == 0 ? 1.0f : -1.0f;
      for (int column = 0; column < 4; ++column) plane[column] = m.At(3, column) + sign * m.At(axis, column);
      // Unit normals make the plane equation a true distance, which Excludes can compare with a
      // radius.
      const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (length > 0) {
        for (int k = 0; k < 4; ++k) plane[k] /= length;
      }
    }
  }
}

bool Frustum::Excludes(const Vector3& c, float radius) const {
  for (const auto& p : planes_) {
    // At radius 2, a distance of -1.5 still reaches inside, while -2.5 is wholly outside.
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return true;
  }
  // A sphere near a corner may be outside without being behind one single plane; it is then kept.
  return false;
}

}  // namespace chimera
