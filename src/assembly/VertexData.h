#pragma once
// Keeps parts stuck onto the creature's body surface: each tied part follows its nearest vertex
// when the body's mesh changes shape.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class EvolutionLogic;
class SkinnedMeshRenderer;

/// One tied part.
struct ChildData {
  Ref<Transform> obj;
  /// The tied vertex's position minus the part's local position when it was tied.
  Vector3 offset;
  int vertex = 0;
};

/// The nearest vertex.
struct Result {
  Vector3 vertex;
  int index = 0;
};

class VertexData : public Component {
 public:
  /// Vertex positions of the last sample, relative to the mesh's node.
  std::vector<Vector3> vertices;
  /// Vertex normals of the last full sample.
  std::vector<Vector3> normals;
  std::vector<ChildData> childDatas;
  Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
  Ref<EvolutionLogic> evolutionLogic;

  void Start() override;
  void OnDrawGizmos() override;
  /// Makes the dropped part a child of the mesh's node, tied to its nearest vertex.
  void SetAsChild(Transform& obj);
  /// The vertex nearest a point in the mesh node's space (lowest index among equals).
  Result GetVertex(const Vector3& pos);
  /// Samples the mesh again and moves every tied part by as much as its vertex moved.
  void UpdateAllChildPosition();

 private:
  void ChooseMesh();
  /// Bakes the mesh in use; normals only when asked.
  void Sample(bool withNormals);
};

}  // namespace chimera
