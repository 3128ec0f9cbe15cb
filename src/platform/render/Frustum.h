#pragma once
// What the camera can see, for skipping renderers that are wholly outside it.

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace chimera {

/// A sphere around a mesh, in the mesh's own space.
struct MeshBounds {
  Vector3 center;    ///< mesh space
  float radius = 0;  ///< mesh units
};

/// The sphere around a mesh's bounding box.
MeshBounds BoundsOf(const Mesh& mesh);

/// The six planes of a view-projection matrix (clip depth -1..1), pointing inward.
class Frustum {
 public:
  /// The planes of what the matrix maps inside clip space.
  explicit Frustum(const Matrix4x4& viewProjection);
  /// True when the sphere lies wholly outside one of the planes.
  bool Excludes(const Vector3& center, float radius) const;

 private:
  float planes_[6][4];
};

}  // namespace chimera
