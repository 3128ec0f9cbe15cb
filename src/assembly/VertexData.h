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
  /// The tied part.
  Ref<Transform> obj;
  /// The tied vertex's position minus the part's local position when it was tied.
  Vector3 offset;
  /// Index of the tied vertex in vertices.
  int vertex = 0;
};

/// The nearest vertex.
struct Result {
  /// Its position, in the mesh node's space.
  Vector3 vertex;
  /// Its index in vertices.
  int index = 0;
};

/// On a body object whose hierarchy holds the body's skinned mesh.
class VertexData : public Component {
 public:
  /// Vertex positions of the last sample, relative to the mesh's node.
  std::vector<Vector3> vertices;
  /// Vertex normals of the last full sample.
  std::vector<Vector3> normals;
  /// The tied parts, in the order they were tied; emptied at start.
  std::vector<ChildData> childDatas;
  /// The mesh in use; chosen at start and at every full sample.
  Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
  /// The evolution logic on the same node, or none; looked up at start.
  Ref<EvolutionLogic> evolutionLogic;

  /// Finds the evolution logic, chooses the mesh and takes the first full sample.
  void Start() override;
  /// Marks every sampled vertex with a small red sphere, for the debug view.
  void OnDrawGizmos() override;
  /// Makes the dropped part a child of the mesh's node, tied to its nearest vertex.
  void SetAsChild(Transform& obj);
  /// The vertex nearest a point in the mesh node's space (lowest index among equals).
  Result GetVertex(const Vector3& pos);
  /// Samples the mesh again and moves every tied part by as much as its vertex moved.
  void UpdateAllChildPosition();

 private:
  /// Takes the last skinned mesh below the node whose own object is active.
  void ChooseMesh();
  /// Bakes the mesh in use; normals only when asked.
  void Sample(bool withNormals);
};

}  // namespace chimera
