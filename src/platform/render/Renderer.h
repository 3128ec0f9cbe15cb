#pragma once
// The base of everything that draws a mesh: its list of materials and its render order. The
// graphics service draws every enabled renderer of an active object, once per material.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace chimera {

class Renderer : public Component {
 public:
  /// The materials as listed in data; each one paints the whole mesh once, in order.
  std::vector<Ref<Material>> sharedMaterials;
  /// Sorts transparent drawing: a higher order is drawn later, over a lower one.
  int renderOrder = 0;
  /// Drawn into the light's shadow map (solid, lit materials only); the ground and the road,
  /// which only receive shadows, say no.
  bool castShadows = true;

  /// The first listed material, or an empty reference.
  Ref<Material> sharedMaterial() const { return sharedMaterials.empty() ? Ref<Material>() : sharedMaterials.front(); }
  /// This renderer's own copies of its materials, made on first use, so that painting them
  /// never paints another renderer that shares the asset. Empty entries stay empty.
  std::vector<Ref<Material>> materials();
  /// The first of materials(), or null.
  Material* material();
  /// Replaces the whole list.
  void SetMaterials(std::vector<Ref<Material>> list);

  /// The mesh to draw this frame, deformed if the renderer deforms it; null draws nothing.
  virtual const Mesh* MeshToDraw() = 0;
  /// What to draw where the renderer is this many pixels across: MeshToDraw(), or a coarser
  /// mesh that looks the same at that size.
  virtual const Mesh* MeshForScreenSize(float pixels) { return MeshToDraw(); }
  /// A sphere in the node's space that holds this frame's mesh, for a renderer whose mesh costs
  /// work to make (a deformed one), so that one out of sight is never made; false when the mesh
  /// itself is the quickest way to know.
  virtual bool ReachBeforeDrawing(MeshBounds& local) { return false; }

  /// Holds the run-time copies a clone's list names.
  void Awake() override;
  /// Renderers join the graphics service while enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphics;
  // Where the graphics service last drew it, to tell a still renderer from a moving one.
  Matrix4x4 drawnModel_;
  bool drawnBefore_ = false;

  struct HeldCopy {
    std::shared_ptr<Material> copy;
    bool own;  // made by this renderer, not handed over by another
  };
  /// Holds every run-time copy in the list (a clone lists its original's copies) and lets go
  /// of the ones no longer listed.
  void HoldCopies();
  bool Owns(const Material* material) const;

  std::vector<HeldCopy> held_;
};

}  // namespace chimera
