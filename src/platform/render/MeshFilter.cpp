/*
 * Builds a filter's mesh on first use and keeps it until Rebuild; a tube is built here from its
 * node positions, other shapes come shared from the MeshLibrary.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshLibrary.h"

namespace chimera {

const Mesh* MeshFilter::mesh() const {
  if (mesh_) return mesh_.get();
  std::string error;
  if (shape.kind == ShapeKind::Tube) {
    // A tube depends on where its nodes are, so it is this filter's alone.
    std::vector<Vector3> points;
    for (const Ref<Transform>& node : shape.chain) {
      if (!node) {
        error = "a Tube: one of its chain nodes is missing";
        break;
      }
      // Taken into this node's space, because the mesh is drawn through this node's own transform.
      points.push_back(transform().InverseTransformPoint(node->position()));
    }
    auto built = std::make_shared<Mesh>();
    if (error.empty()) error = BuildShapeMesh(shape, points, *built);
    mesh_ = built;
  } else {
    mesh_ = MeshLibrary::Of(engine()).Get(shape, error);
  }
  if (!error.empty()) {
    engine().log().Error("MeshFilter on " + gameObject().Path() + ": " + error);
    // Keeping an empty mesh stops later calls from building and reporting the same problem again.
    mesh_ = std::make_shared<Mesh>();
  }
  return mesh_.get();
}

const Mesh* MeshFilter::MeshForScreenSize(float pixels) const {
  const Mesh* full = mesh();
  const int level = full->vertices.empty() ? 0 : DetailLevelFor(shape, pixels);
  if (level == 0) return full;
  // Level 0 is the full mesh, so level 1 sits in slot 0 and level 2 in slot 1.
  std::shared_ptr<const Mesh>& coarser = coarser_[level - 1];
  if (!coarser) {
    // Coarser versions of a shape that built are always valid.
    std::string error;
    coarser = MeshLibrary::Of(engine()).Get(CoarserShape(shape, level), error);
  }
  return coarser ? coarser.get() : full;
}

void MeshFilter::Rebuild() {
  mesh_.reset();
  for (auto& coarser : coarser_) coarser.reset();
}

}  // namespace chimera
