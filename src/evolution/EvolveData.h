#pragma once
// A stage effect: per evolution level, what one node of the creature looks like.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class SkinnedMeshRenderer;

/// One level's alternative object.
struct PrefabData {
  /// Shown at that level; the other entries' objects are hidden. Scene data.
  Ref<GameObject> objectToEnable;
  /// The node's uniform local scale at that level; scene data.
  float scale = 1;
};

/// On a node of the creature. Entry k of every table belongs to evolution level k.
class EvolveData : public Component {
 public:
  /// Apply blendShapeData; scene data, as is every field here but skinnedMesh.
  bool updateBlendShape = false;
  /// The blend shape driven on the skinned mesh.
  int blendIndex = 0;
  /// Blend-shape weight per level, passed to the mesh unchanged.
  std::vector<float> blendShapeData;
  /// The mesh whose blend shape is driven: the last active one below the node, chosen at every step.
  Ref<SkinnedMeshRenderer> skinnedMesh;
  /// Apply prefabDatas.
  bool updatePrefab = false;
  /// Per level: the object to show and the node's scale.
  std::vector<PrefabData> prefabDatas;
  /// Apply targetPosition.
  bool updatePosition = false;
  /// Per level: a node whose world position this node takes.
  std::vector<Ref<Transform>> targetPosition;
  /// Apply sizeChart.
  bool updateSize = false;
  /// Per level: this node's uniform local scale.
  std::vector<float> sizeChart;

  /// Applies the tables' entries for the evolution level; levels outside a table leave it alone.
  void Evolve(int index);
};

}  // namespace chimera
