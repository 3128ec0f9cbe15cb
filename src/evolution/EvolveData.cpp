/*
 * Applies one evolution level to a node by using the level as an index into up to four independent
 * tables. Each table has its own switch and range check, so a short table skips only its own
 * effect.
 */
#include "evolution/EvolveData.h"

#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {

namespace {
template <class T>
bool InRange(int index, const std::vector<T>& table) {
  // The size is cast to int so that -1 is compared as a negative number. With three entries 0 to 2
  // pass; an empty table refuses every index.
  return index >= 0 && index < static_cast<int>(table.size());
}

/// The last skinned mesh under the node whose own object is switched on.
SkinnedMeshRenderer* ChooseMesh(GameObject& root) {
  SkinnedMeshRenderer* chosen = nullptr;
  for (SkinnedMeshRenderer* mesh : root.GetComponentsInChildren<SkinnedMeshRenderer>()) {
    if (mesh->gameObject().activeSelf()) chosen = mesh;
  }
  return chosen;
}
}  // namespace

void EvolveData::Evolve(int index) {
  // Chosen before the prefab switch below, so the choice rests on which objects were on
  // beforehand.
  skinnedMesh = ChooseMesh(gameObject());
  if (updateBlendShape && InRange(index, blendShapeData) && skinnedMesh) {
    skinnedMesh->SetBlendShapeWeight(blendIndex, blendShapeData[static_cast<size_t>(index)]);
  }
  if (updatePrefab && InRange(index, prefabDatas)) {
    // Hiding everything first keeps an object visible when the chosen entry shares it with
    // another.
    for (PrefabData& data : prefabDatas) {
      if (data.objectToEnable) data.objectToEnable->SetActive(false);
    }
    PrefabData& chosen = prefabDatas[static_cast<size_t>(index)];
    if (chosen.objectToEnable) chosen.objectToEnable->SetActive(true);
    transform().SetLocalScale(Vector3::One() * chosen.scale);
  }
  if (updatePosition && InRange(index, targetPosition) && targetPosition[static_cast<size_t>(index)]) {
    transform().SetPosition(targetPosition[static_cast<size_t>(index)]->position());
  }
  // Runs after the prefab scale and replaces it: with a scale of 2 and a size of 1.5 the node ends
  // at 1.5.
  if (updateSize && InRange(index, sizeChart)) {
    float s = sizeChart[static_cast<size_t>(index)];
    transform().SetLocalScale({s, s, s});
  }
}

}  // namespace chimera
