#pragma once
// A stage effect: per evolution level, what one node of the creature looks like.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class SkinnedMeshRenderer;

/// One level's alternative object.
struct PrefabData {
  Ref<GameObject> objectToEnable;
  float scale = 1;
};

class EvolveData : public Component {
 public:
  bool updateBlendShape = false;
  int blendIndex = 0;
  std::vector<float> blendShapeData;
  Ref<SkinnedMeshRenderer> skinnedMesh;
  bool updatePrefab = false;
  std::vector<PrefabData> prefabDatas;
  bool updatePosition = false;
  std::vector<Ref<Transform>> targetPosition;
  bool updateSize = false;
  std::vector<float> sizeChart;

  /// Applies the tables' entries for the evolution level; levels outside a table leave it alone.
  void Evolve(int index);
};

}  // namespace chimera
