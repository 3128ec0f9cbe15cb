#pragma once
// What the graphics service hands its GL device to draw meshes: one instance per drawn
// (renderer, material) pair, grouped into runs that share a mesh and a way of drawing, so that
// each run is one instanced draw call. Used only inside the render library.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace chimera {

/// One drawn copy of a mesh.
struct MeshInstance {
  float model[16];  ///< node to world, column-major
  float normal[9];  ///< turns normals to world (the model's cofactor matrix), column-major
  float color[4];   ///< RGBA
};

/// Consecutive instances drawn alike.
struct DrawRun {
  const Mesh* mesh = nullptr;  ///< the same for every instance of the run
  bool lit = false;            ///< shaded by the pass's light
  bool transparent = false;    ///< blended, without writing depth
  /// The model matrices flip handedness (an odd number of negative scales), so the winding that
  /// faces the viewer flips too.
  bool mirrored = false;
  uint32_t first = 0;  ///< into MeshPass::instances
  uint32_t count = 0;  ///< instances in the run
};

/// Everything one pass of meshes needs.
struct MeshPass {
  Matrix4x4 viewProjection;  ///< world to clip space
  bool hasLight = false;     ///< without one, lit runs show their colour as is
  Vector3 towardLight;       ///< unit vector from surfaces toward the light
  Color lightColor;          ///< colour times intensity
  Color ambient;             ///< the light every surface gets
  /// Drawn over everything, without depth (debug shapes).
  bool onTop = false;
  std::vector<MeshInstance> instances;  ///< in drawing order
  std::vector<DrawRun> runs;            ///< in drawing order
};

}  // namespace chimera
