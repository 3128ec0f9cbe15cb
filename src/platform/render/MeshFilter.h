#pragma once
// Holds the mesh of its object, built from a procedural shape in scene data. Mesh renderers draw
// it and mesh colliders collide with it.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/MeshShape.h"

namespace chimera {

class MeshFilter : public Component {
 public:
  /// The shape to build; call Rebuild after changing it at run time.
  MeshShape shape;

  /// The built mesh, in this node's space; built on first use. Never null: a shape that cannot
  /// be built gives an empty mesh, and the problem is reported once.
  const Mesh* mesh() const;
  /// The mesh to draw where it is this many pixels across: the built mesh, or a coarser one of
  /// the same shape that looks the same at that size.
  const Mesh* MeshForScreenSize(float pixels) const;
  /// Drops the built mesh; the next use builds it again from shape (and, for a tube, from
  /// where its nodes are then).
  void Rebuild();

 private:
  mutable std::shared_ptr<const Mesh> mesh_;
  mutable std::shared_ptr<const Mesh> coarser_[2];  // by detail level - 1
};

}  // namespace chimera
