#pragma once
// Triangle mesh data shared by rendering, skinning and mesh colliders.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace chimera {

/// Up to four bone influences of one vertex; weights sum to 1.
struct BoneWeight {
  int bones[4] = {0, 0, 0, 0};      ///< indices into the renderer's bones
  float weights[4] = {0, 0, 0, 0};  ///< unused influences weigh 0
};

/// Per-vertex offsets of one blend shape at full weight (100).
struct BlendShape {
  std::string name;                    ///< as GetBlendShapeIndex finds it
  std::vector<Vector3> deltaVertices;  ///< one per vertex
  std::vector<Vector3> deltaNormals;   ///< one per vertex
};

/// Tells GPU copies apart. Every mesh, every copy and every assignment gets a new identity, so a
/// cache keyed by it never mistakes a new mesh at a reused address for an old one.
class MeshIdentity {
 public:
  MeshIdentity() : value_(Next()) {}
  MeshIdentity(const MeshIdentity&) : value_(Next()) {}
  /// An assigned mesh is a new mesh to the caches.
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

/// Vertices, normals and texture coordinates share indices; triangles wind clockwise seen from
/// the side they face (left-handed).
struct Mesh {
  std::vector<Vector3> vertices;        ///< in the mesh's own space
  std::vector<Vector3> normals;         ///< one per vertex, pointing out
  std::vector<Vector2> uvs;             ///< one per vertex, or none
  std::vector<uint32_t> triangles;      // three indices per triangle
  std::vector<BoneWeight> boneWeights;  ///< one per vertex, or none
  std::vector<BlendShape> blendShapes;  ///< in index order
  /// Bumped whenever the data changes, so that GPU copies know to refresh.
  uint32_t version = 0;
  /// The `version` a deformation (vertices and normals moved, nothing else) last started from;
  /// set by the deformer just before it bumps `version`. A GPU copy of that version then needs
  /// only the vertices again, not the triangles.
  uint32_t deformedFrom = UINT32_MAX;
  /// Which mesh this is, for GPU caches.
  MeshIdentity identity;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
};

}  // namespace chimera
