/*
 * Grows the walker's list of leg roots and picks the gait that fits the new count, and searches
 * the body's mesh for places to put a leg. Placement and the debug drawing share one rule: a point
 * qualifies only strictly below minY in this object's space, so turning or moving the body does
 * not change which vertices qualify.
 */
#include "locomotion/LegAttacher.h"

#include <limits>

#include "assembly/VertexData.h"
#include "locomotion/MultiLegWalkerCode.h"
#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

void LegAttacher::Awake() { multiLegWalker = gameObject().GetComponent<MultiLegWalkerCode>(); }

void LegAttacher::AddLeg(Transform* gm) {
  MultiLegWalkerCode* walker = multiLegWalker.Get();
  if (!walker || !gm) return;
  walker->LegRoots.emplace_back(gm);
  const int n = static_cast<int>(walker->LegRoots.size());
  // With no preset for n legs the walker keeps its earlier gait. Adding a third root applies only
  // the presets whose numberOfLegs is 3.
  for (const LegWalkPatternData& preset : legWalkPatternDatas) {
    if (preset.numberOfLegs != n) continue;
    walker->walkPattern = preset.walkPattern;
    walker->gaitLength = preset.gaitLength;
    walker->stance = preset.stance;
    walker->gaitSpread = preset.gaitSpread;
    walker->isBiped = preset.isBiped;
  }
}

bool LegAttacher::CanPlace(const Vector3& point) const { return transform().InverseTransformPoint(point).y < minY; }

VertexRawData LegAttacher::PositionToPlaceLeg(const Vector3& pos) const {
  VertexRawData result;
  const VertexData* data = vertexData.Get();
  if (!data || data->vertices.empty()) {
    result.point = transform().position();
    return result;
  }
  result.point = data->vertices.front();
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < data->vertices.size(); ++i) {
    const Vector3& local = data->vertices[i];
    // Height is tested in mesh space, but distance is measured in world space because pos is a
    // world point.
    if (!(local.y < minY)) continue;
    const Vector3 world = transform().TransformPoint(local);
    const float dist = Vector3::Distance(pos, world);
    if (dist < best) {
      result.point = world;
      // A mesh with fewer normals than vertices gives a zero normal for the vertices beyond them.
      result.normal = i < data->normals.size() ? data->normals[i] : Vector3::Zero();
      best = dist;
    }
  }
  return result;
}

void LegAttacher::OnDrawGizmos() {
  DebugDraw* debug = engine().FindService<DebugDraw>();
  const VertexData* data = vertexData.Get();
  if (!debug || !data) return;
  for (const Vector3& local : data->vertices) {
    if (local.y < minY) debug->Sphere(transform().TransformPoint(local), 0.02f, Color(0, 1, 0, 1));
  }
}

}  // namespace chimera
