#pragma once
// What the graphics service hands its GL device to draw meshes: one instance per drawn
// (renderer, material) pair, grouped into runs that share a mesh and a way of drawing, so that
// each run is one instanced draw call. Used only inside the render library.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace chimera {

struct MeshInstance {
  float model[16];   // node to world, column-major
  float normal[9];   // turns normals to world (the model's cofactor matrix), column-major
  float color[4];
};

struct DrawRun {
  const Mesh* mesh = nullptr;
  bool lit = false;
  bool transparent = false;
  /// The model matrices flip handedness (an odd number of negative scales), so the winding that
  /// faces the viewer flips too.
  bool mirrored = false;
  uint32_t first = 0;  // into MeshPass::instances
  uint32_t count = 0;
};

struct MeshPass {
  Matrix4x4 viewProjection;
  bool hasLight = false;
  Vector3 towardLight;  // unit vector from surfaces toward the light
  Color lightColor;     // colour times intensity
  Color ambient;
  /// Drawn over everything, without depth (debug shapes).
  bool onTop = false;
  std::vector<MeshInstance> instances;
  std::vector<DrawRun> runs;
};

}  // namespace chimera
