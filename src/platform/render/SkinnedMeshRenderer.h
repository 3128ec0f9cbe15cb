#pragma once
// A renderer whose procedural mesh deforms with its bones and its blend shapes. Bind poses are
// the bones' poses when the renderer wakes; each vertex follows up to four bones (a tube by
// its place along the bones, any other shape by distance to them). Blend shapes are described
// in data and weighted 0 to 100. The mesh deforms on the CPU before drawing, only when a bone,
// a weight or the node has moved since the last time.

#include <string>
#include <vector>

#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"

namespace chimera {

enum class BlendShapeKind { Inflate, Stretch };

/// A blend shape of a skinned mesh, as data describes it.
struct BlendShapeDescription {
  /// What GetBlendShapeIndex finds it by.
  std::string name;
  /// Inflate along the normals, or stretch along an axis.
  BlendShapeKind kind = BlendShapeKind::Inflate;
  /// Inflate: how far each vertex moves along its normal at full weight.
  float amount = 0.1f;
  /// Stretch: the axis in the mesh's space along which lengths grow by factor at full weight.
  Vector3 axis{0, 1, 0};
  float factor = 1.5f;  ///< above zero
  /// The current weight, 0 to 100.
  float weight = 0;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  /// The shape to build; a Tube runs through the bones, in their order.
  MeshShape shape;
  /// The nodes the mesh follows; bone weights refer to them by index.
  std::vector<Ref<Transform>> bones;
  /// The blend shapes, by index, with their weights.
  std::vector<BlendShapeDescription> blendShapes;

  /// The undeformed mesh with its bone weights and blend shapes, in this node's space.
  const Mesh* sharedMesh();
  /// How many blend shapes there are.
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  /// The weight of a blend shape (0 for an index it does not have).
  float GetBlendShapeWeight(int index) const;
  /// Sets a weight, clamped to 0..100; a missing index or a value that is not a number is
  /// reported and changes nothing.
  void SetBlendShapeWeight(int index, float value);
  /// The index of the first blend shape with this name, or -1.
  int GetBlendShapeIndex(const std::string& name) const;
  /// The deformed vertices and normals. With useScale they are in this node's local space (as
  /// its children's local positions are); without, relative to the node's position and
  /// rotation only, so they keep the size the node's scale gives them.
  void BakeMesh(Mesh& out, bool useScale);
  /// Deforms the mesh now if anything changed since the last deformation.
  void UpdateSkin();
  /// Builds the mesh again, with bind poses from where the bones are now.
  void Rebuild();

  /// Builds the mesh, with bind poses from the bones' poses now.
  void Awake() override;
  /// The deformed mesh, deformed first if anything changed.
  const Mesh* MeshToDraw() override;
  /// Holds every vertex the bones and weights of now would deform, without deforming.
  bool ReachBeforeDrawing(MeshBounds& local) override;

 private:
  void Deform();
  /// The bones' skinning matrices of now, into skinNow_.
  void GatherSkin();
  struct ActiveShape {
    const BlendShape* shape;
    float fraction;
  };

  Mesh mesh_;
  Mesh deformed_;  // in the node's local space; normals not normalized
  std::vector<Matrix4x4> bindPoses_;
  std::vector<float> skinUsed_;  // 12 floats per bone, what the current deformation used
  std::vector<float> skinNow_;
  std::vector<float> weightsUsed_;
  std::vector<float> weightsNow_;
  std::vector<ActiveShape> activeShapes_;
  MeshBounds restBounds_;            // of the undeformed mesh
  std::vector<float> shapeReaches_;  // the longest offset of each blend shape at full weight
  bool built_ = false;
  bool deformedValid_ = false;
};

}  // namespace chimera
