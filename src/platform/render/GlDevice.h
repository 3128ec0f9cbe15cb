#pragma once
// The only code that speaks GL: shaders, GPU copies of meshes and textures, and the draw calls
// of one frame. Used by the graphics service; a GL 3.3 core (or GLES 3.0) context must be
// current on this thread for its whole life.
//
// Every draw goes through one of a fixed list of ways of drawing (a program with its blending,
// depth, culling and target), and the device warms every one of them up in its first frame, so
// that no driver builds a new one while a scene plays.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/BillboardDrawList.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/MeshPass.h"

struct __GLsync;  // GL's own name for its sync objects; the header keeps GL's headers out

namespace chimera {

class Log;
class OverlayDrawList;
struct OverlayTexture;

/// What one frame asked of GL.
struct DrawCounters {
  int drawCalls = 0;
  int64_t triangles = 0;  ///< of every draw call, shadow map included; a line counts as none
  /// GL state set because a draw needed it different: a program, blending, depth, culling,
  /// winding, polygon offset, the target or a bound texture.
  int stateChanges = 0;
  int textureUploads = 0;  ///< textures whose texels went up to GL
  /// Samples that passed the depth test on the screen and in the shadow map; -1 where GL cannot
  /// count them (WebGL), or while the frame's counts are not in yet.
  int64_t pixels = -1;
  int64_t shadowPixels = -1;
  /// Ways of drawing used for the first time after the warm-up: each one made a driver build
  /// code in the middle of a scene.
  int newWays = 0;
};

class GlDevice {
 public:
  /// The ways the device draws; every draw uses one, mirrored or not where it culls faces.
  enum class Way : uint8_t {
    SolidMesh,
    SolidBatch,
    ShadowedMesh,  ///< solid, where the light's shadow may fall
    ShadowedBatch,
    ClearMesh,  ///< blended, depth kept
    ClearBatch,
    OutlineMesh,
    OutlineBatch,
    ShadowMesh,  ///< depth into the shadow map
    ShadowBatch,
    Sky,
    Sprites,
    OnTopMesh,  ///< debug shapes over everything
    OnTopBatch,
    Lines,
    OverlayPlain,
    OverlayRgba,
    OverlayAlpha,
    Count
  };
  static constexpr int kWayCount = static_cast<int>(Way::Count);
  /// The shadow map's edge in texels.
  static constexpr int kShadowMapSize = 512;

  /// Compiles the shaders; null with the reason in error.
  static std::unique_ptr<GlDevice> Create(Log& log, std::string& error);
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  /// Sets the viewport and clears colour and depth; the first frame also warms every way up.
  void BeginFrame(int width, int height, const Color& background);
  /// The depth of the pass's shadow casters from its light, when its shadow is enabled; before
  /// DrawMeshes.
  void DrawShadowMap(const MeshPass& pass);
  /// Every run of the pass, each one draw call, with their outlines; the sky after the solid
  /// runs, when the pass has one.
  void DrawMeshes(const MeshPass& pass);
  /// Camera-facing sprites over the scene drawn so far, depth-tested, one draw call per sprite
  /// shape; right and up are the camera's, in world space.
  void DrawBillboards(const MeshPass& pass, const std::vector<Billboard>& billboards, const Vector3& right,
                      const Vector3& up);
  /// The overlay's quads in pixels, in order, blended, over everything drawn so far.
  void DrawOverlay(const OverlayDrawList& overlay, int width, int height);
  /// Lines over everything drawn so far.
  void DrawLines(const Matrix4x4& viewProjection, const std::vector<DebugLine>& lines);
  /// The back buffer, RGBA8, rows from the bottom up, fully opaque.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  /// Hands the frame's commands to the driver and waits until the frame before it is drawn, so
  /// that at most one frame's GL work is ever in flight. A window's swap paces frames too, but an
  /// off-screen surface has no real swap: the software driver then queued frame after frame of
  /// rasterising, holding their memory, and paid it back as long stalls.
  void EndFrame();
  /// Waits until GL has drawn everything asked of it.
  void Finish();
  /// The counts of the frame since the last time this was asked. Its pixels are this frame's
  /// once GL has finished it (Finish), else the last frame's, when GL has them.
  DrawCounters TakeCounters(bool finished);
  /// Ways the warm-up drew, each mirrored and not where that differs, and each with every kind
  /// of texture size where it samples a texture.
  int waysWarmed() const { return waysWarmed_; }
  /// Every way there is, counted as waysWarmed counts them.
  static int WaysToWarm();

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Batch;
  struct BatchVertex;
  /// A run a batch holds: its mesh (and that mesh's version) and how many copies.
  struct BatchPart {
    uint64_t identity;
    uint32_t version;
    uint32_t count;
  };
  struct SpriteVertex;
  struct Program;
  /// Overlay quads drawn with one texture in one call, and the screen box they cover together.
  struct TextureRun {
    unsigned texture;
    Way way;
    int first;  // vertex
    int count;  // vertices
    float x0, y0, x1, y1;
  };
  /// The state GL is in, so that only what changes is set.
  struct StateCache {
    unsigned program = ~0u, framebuffer = ~0u, texture = ~0u;
    int blend = -1, depthTest = -1, depthWrite = -1, cull = -1, frontFace = -1, offset = -1;
  };
  /// The queries that count one frame's samples.
  struct PixelQueries {
    unsigned screen = 0, shadow = 0;
    bool screenAsked = false, shadowAsked = false;
  };

  explicit GlDevice(Log& log);
  bool Init(std::string& error);
  bool CreateShadowMap(std::string& error);
  void CreateSpriteAtlas();
  // Draws once every way there is, so that the driver has built each before a scene needs it.
  void WarmUp();
  /// Puts GL in the state of a way; mirrored flips which winding faces the viewer.
  Program& Use(Way way, bool mirrored);
  /// Use, and the pass's uniforms in the way's program if it does not have them yet.
  Program& UseFor(Way way, bool mirrored, const MeshPass& pass);
  void BindTexture(unsigned texture);
  void SetPassUniforms(Program& program, const MeshPass& pass);
  void CountDraw(int64_t triangles);
  GpuMesh& Upload(const Mesh& mesh);
  void BindInstances(const GpuMesh& gpu, const DrawRun& run);
  /// Which runs a pass over the runs draws.
  enum class Phase { All, Solid, Outlines, Clear, Shadow };
  /// Calls draw with the first run of each group of the phase's runs that go in one draw call:
  /// a run that does not batch alone, or runs side by side that batch together; the group is
  /// in group_.
  template <class Draw>
  void ForEachGroup(const MeshPass& pass, Phase phase, Draw&& draw);
  /// One draw call for the group in group_, whose first run is run.
  void DrawGroup(const MeshPass& pass, const DrawRun& run);
  void UploadInstances(const MeshPass& pass);
  void DrawInstanced(const DrawRun& run);
  Batch* BatchFor(const MeshPass& pass, const std::vector<const DrawRun*>& group);
  void DrawRuns(const MeshPass& pass, Phase phase);
  void DrawSky(const MeshPass& pass);
  // The GL texture of an overlay texture id: kPlainQuads for plain colour, 0 when it cannot draw.
  unsigned TextureFor(const OverlayDrawList& overlay, int id, Way& way);
  /// Uploads the texels when their version changed; the GL texture, or 0 when they are unusable.
  unsigned Refresh(GpuTexture& slot, const OverlayTexture& texture, int id, Way& way);
  void UploadTexels(const OverlayTexture& texture);
  void ForgetUnused();
  void BeginPixels(bool shadow);
  void EndPixels();

  Log& log_;
  std::vector<std::unique_ptr<Program>> programs_;  // by the kind of program
  StateCache state_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned lineArray_ = 0, lineBuffer_ = 0;
  unsigned overlayArray_ = 0, overlayBuffer_ = 0;
  unsigned spriteArray_ = 0, spriteBuffer_ = 0, spriteAtlas_ = 0;
  unsigned skyArray_ = 0;
  unsigned shadowMap_ = 0, shadowFramebuffer_ = 0;
  int width_ = 0, height_ = 0;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<int, std::unique_ptr<GpuTexture>> textures_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<float> scratch_;
  std::vector<BatchVertex> batchScratch_;
  std::vector<uint32_t> indexScratch_;
  std::vector<const DrawRun*> group_;
  std::vector<BatchPart> parts_;
  std::vector<MeshInstance> groupInstances_;
  const MeshPass* instancesOf_ = nullptr;  // whose instances the instance buffer holds, and when
  uint64_t instancesFrame_ = 0;
  std::vector<SpriteVertex> spriteScratch_;
  std::vector<TextureRun> textureRuns_;
  std::vector<int> quadRuns_;  // per overlay quad, its run, or -1 when it is not drawn
  uint64_t frame_ = 0;
  DrawCounters counters_;
  bool countsPixels_ = false;
  PixelQueries queries_[2];  // by frame parity
  unsigned activeQuery_ = 0;
  bool warmedUp_ = false;
  int waysWarmed_ = 0;
  std::vector<bool> wayUsed_;             // by way * 2 + mirrored
  ::__GLsync* lastFrameDrawn_ = nullptr;  // GL's sync object, signalled once the last frame is drawn
};

}  // namespace chimera
