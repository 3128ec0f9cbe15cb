#pragma once
// Triangle mesh data shared by rendering, skinning and mesh colliders.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace chimera {

/// Up to four bone influences of one vertex; weights sum to 1.
struct BoneWeight {
  int bones[4] = {0, 0, 0, 0};
  float weights[4] = {0, 0, 0, 0};
};

/// Per-vertex offsets of one blend shape at full weight (100).
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;
};

/// Tells GPU copies apart. Every mesh, every copy and every assignment gets a new identity, so a
/// cache keyed by it never mistakes a new mesh at a reused address for an old one.
class MeshIdentity {
 public:
  MeshIdentity() : value_(Next()) {}
  MeshIdentity(const MeshIdentity&) : value_(Next()) {}
  MeshIdentity& operator=(const MeshIdentity&) {
    value_ = Next();
    return *this;
  }
  /// Unique among all meshes of the process; never 0.
  uint64_t value() const { return value_; }

 private:
  static uint64_t Next();
  uint64_t value_;
};

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> triangles;  // three indices per triangle
  std::vector<BoneWeight> boneWeights;
  std::vector<BlendShape> blendShapes;
  /// Bumped whenever the data changes, so that GPU copies know to refresh.
  uint32_t version = 0;
  /// Which mesh this is, for GPU caches.
  MeshIdentity identity;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
};

}  // namespace chimera
