#pragma once
// Registers leg roots with the walker on the same object, one at a time, applying the gait
// preset written for the new number of legs, and answers where on the body's mesh a leg may go.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MultiLegWalkerCode;
class VertexData;

/// A gait preset for one number of legs.
struct LegWalkPatternData {
  /// The leg count this preset is for.
  int numberOfLegs = 0;
  /// The gait groups, in the walker's pattern format.
  std::string walkPattern;
  /// World units of the body above the average foot point.
  float stance = 0;
  /// How far ahead of each leg root its rest point lies.
  float gaitSpread = 0;
  /// World units of stride along the move direction.
  float gaitLength = 0;
  /// Roll the leg roots to follow the body's yaw.
  bool isBiped = false;
};

/// A mesh vertex chosen to carry a leg.
struct VertexRawData {
  /// The vertex position (world, once one below minY was found).
  Vector3 point;
  /// The vertex normal as the mesh stores it (mesh space).
  Vector3 normal;
};

class LegAttacher : public Component {
 public:
  /// The gait presets; set in the editor.
  std::vector<LegWalkPatternData> legWalkPatternDatas;
  /// The walker on this object, looked up when the component is created.
  Ref<MultiLegWalkerCode> multiLegWalker;
  /// The body's baked mesh vertices and normals, in this object's space; set in the editor.
  Ref<VertexData> vertexData;
  /// Only points and vertices below this height (this object's space) may carry legs; set in the editor.
  float minY = 0;

  /// Appends gm to the walker's leg roots and applies every preset for the new leg count, in list
  /// order (the last match wins). Must run before the walker starts.
  void AddLeg(Transform* gm);
  /// True when the world point lies strictly below minY in this object's space.
  bool CanPlace(const Vector3& point) const;
  /// The vertex below minY nearest to the world point pos. Without any vertex at all, this
  /// object's own position with a zero normal.
  VertexRawData PositionToPlaceLeg(const Vector3& pos) const;

  /// Finds the walker.
  void Awake() override;
  /// Marks the vertices that may carry legs.
  void OnDrawGizmos() override;
};

}  // namespace chimera
