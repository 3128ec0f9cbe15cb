/*
 * Bakes the body's skinned mesh into vertex lists and ties parts to it by a vertex index and an
 * offset. Start has to choose a mesh before SetAsChild can tie anything; UpdateAllChildPosition
 * later samples again and replays the stored ties. The arithmetic is done in the mesh node's
 * space, so a part becomes a child of that node before it is measured.
 */
#include "assembly/VertexData.h"

#include "evolution/EvolutionLogic.h"
#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {

void VertexData::ChooseMesh() {
  skinnedMeshRenderer = nullptr;
  for (SkinnedMeshRenderer* mesh : gameObject().GetComponentsInChildren<SkinnedMeshRenderer>()) {
    if (mesh->gameObject().activeSelf()) skinnedMeshRenderer = mesh;
  }
}

void VertexData::Sample(bool withNormals) {
  // Without a mesh the lists of the previous sample stay as they are.
  if (!skinnedMeshRenderer) return;
  Mesh baked;
  skinnedMeshRenderer->BakeMesh(baked, true);
  vertices = std::move(baked.vertices);
  if (withNormals) normals = std::move(baked.normals);
}

void VertexData::Start() {
  evolutionLogic = gameObject().GetComponent<EvolutionLogic>();
  childDatas.clear();
  ChooseMesh();
  Sample(true);
}

Result VertexData::GetVertex(const Vector3& pos) {
  Sample(false);
  float best = 110000.0f;
  Result result;
  for (size_t i = 0; i < vertices.size(); ++i) {
    float d = Vector3::Distance(vertices[i], pos);
    if (d < best) {
      result = {vertices[i], static_cast<int>(i)};
      best = d;
    }
  }
  return result;
}

void VertexData::SetAsChild(Transform& obj) {
  // Without a mesh there is no surface to tie to.
  if (!skinnedMeshRenderer) return;
  Transform& meshNode = skinnedMeshRenderer->transform();
  // A part already under this mesh keeps its tie, so it gets no second entry.
  if (obj.parent() == &meshNode) return;
  obj.SetParent(&meshNode, true);
  Vector3 local = obj.localPosition();
  Result nearest = GetVertex(local);
  // A vertex at y 1.0 and a part at y 1.2 store -0.2; if the vertex moves to 1.5, the update puts
  // the part at 1.5 + 0.2 = 1.7.
  childDatas.push_back({&obj, nearest.vertex - local, nearest.index});
  if (evolutionLogic) evolutionLogic->GetComponetRecussive(obj);
}

void VertexData::UpdateAllChildPosition() {
  ChooseMesh();
  Sample(true);
  for (ChildData& child : childDatas) {
    // A part destroyed since it was tied, or a vertex the current mesh does not have, is left alone.
    if (!child.obj || child.vertex < 0 || child.vertex >= static_cast<int>(vertices.size())) continue;
    child.obj->SetLocalPosition(vertices[static_cast<size_t>(child.vertex)] - child.offset);
  }
}

void VertexData::OnDrawGizmos() {
  DebugDraw* debug = engine().FindService<DebugDraw>();
  if (!debug || !skinnedMeshRenderer) return;
  const Transform& meshNode = skinnedMeshRenderer->transform();
  for (const Vector3& vertex : vertices) debug->WireSphere(meshNode.TransformPoint(vertex), 0.005f, Color::Red());
}

}  // namespace chimera
