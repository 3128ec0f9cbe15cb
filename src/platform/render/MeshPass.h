#pragma once
// What the graphics service hands its GL device to draw meshes: one instance per drawn
// (renderer, material) pair, grouped into runs that share a mesh and a way of drawing, so that
// each run is one instanced draw call. Used only inside the render library.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace chimera {

/// Meshes this small (vertices) are put together on the CPU, in world space, into one draw call
/// with the other small meshes drawn alike: a few thousand vertices cost less to move there each
/// frame than a draw call each.
inline constexpr size_t kBatchVertices = 600;

/// One drawn copy of a mesh.
struct MeshInstance {
  float model[16];   ///< node to world, column-major
  float normal[9];   ///< turns normals to world (the model's cofactor matrix), column-major
  float color[4];    ///< RGBA
  float second[4];   ///< the pattern's colour, its alpha how strongly the pattern shows
  float surface[4];  ///< pattern (a MaterialPattern), pattern scale, rim strength, toon (0 or 1)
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
  /// Pixels of a dark line around the silhouette, 0 for none.
  float outline = 0;
  /// Drawn into the light's shadow map.
  bool castsShadow = false;
  /// Lies where the light's shadow may fall, so its pixels read the shadow map.
  bool receivesShadow = false;
  /// A pattern needs the mesh's own coordinates, which only instanced drawing keeps.
  bool patterned = false;
  /// Put together with the runs beside it that are drawn alike, into one draw call: a small mesh
  /// without a pattern.
  bool batchable = false;
  /// None of its instances moved since the last frame: a batch of still runs stays as it is.
  bool still = false;
};

/// The light's shadow: what it sees, and how its map is read.
struct ShadowView {
  bool enabled = false;
  Matrix4x4 viewProjection;  ///< world to the light's clip space
  float strength = 1.0f;     ///< 1 takes all the light's direct light away, 0 none
};

/// Distance fog and the sky behind everything.
struct Atmosphere {
  bool sky = false;  ///< a gradient fills what nothing covers, instead of the background colour
  Color skyTop, skyHorizon, skyBottom;
  bool fog = false;
  Color fogColor;
  float fogStart = 30, fogEnd = 90;  ///< metres from the eye
};

/// Everything one pass of meshes needs.
struct MeshPass {
  Matrix4x4 viewProjection;  ///< world to clip space
  Vector3 eye;               ///< the camera's position, for rims and fog
  bool hasLight = false;     ///< without one, lit runs show their colour as is
  Vector3 towardLight;       ///< unit vector from surfaces toward the light
  Color lightColor;          ///< colour times intensity
  Color ambient;             ///< the light every surface gets
  ShadowView shadow;
  Atmosphere atmosphere;
  /// Drawn over everything, without depth (debug shapes).
  bool onTop = false;
  std::vector<MeshInstance> instances;  ///< in drawing order
  std::vector<DrawRun> runs;            ///< in drawing order
};

}  // namespace chimera
