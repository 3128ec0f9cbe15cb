#pragma once
// The only code that speaks GL: shaders, GPU copies of meshes and textures, and the draw calls
// of one frame. Used by the graphics service; a GL 3.3 core (or GLES 3.0) context must be
// current on this thread for its whole life.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DebugDraw.h"
#include "platform/render/MeshPass.h"

struct __GLsync;  // GL's own name for its sync objects; the header keeps GL's headers out

namespace chimera {

class Log;
class OverlayDrawList;
struct OverlayTexture;

class GlDevice {
 public:
  /// Compiles the shaders; null with the reason in error.
  static std::unique_ptr<GlDevice> Create(Log& log, std::string& error);
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  /// Sets the viewport and clears colour and depth.
  void BeginFrame(int width, int height, const Color& background);
  /// Every run of the pass, each one draw call.
  void DrawMeshes(const MeshPass& pass);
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
  /// The draw calls made since the last time this was asked.
  int TakeDrawCalls();

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Batch;
  struct BatchVertex;
  /// Overlay quads drawn with one texture in one call, and the screen box they cover together.
  struct TextureRun {
    unsigned texture;
    int first;  // vertex
    int count;  // vertices
    float x0, y0, x1, y1;
  };
  /// A program that shades meshes, with its uniforms.
  struct MeshProgram {
    unsigned program = 0;
    int viewProjection = -1, lit = -1, towardLight = -1, lightColor = -1, ambient = -1;
  };
  explicit GlDevice(Log& log);
  bool Init(std::string& error);
  bool LoadMeshProgram(const char* vertexShader, MeshProgram& out, std::string& error);
  // Draws once every way the meshes are drawn, so that the driver has built each before a scene
  // needs it.
  void WarmUp();
  void SetPassUniforms(const MeshProgram& program, const MeshPass& pass);
  GpuMesh& Upload(const Mesh& mesh);
  void DrawInstanced(const MeshPass& pass, const DrawRun& run);
  void DrawBatched(const MeshPass& pass, const DrawRun& run);
  // The GL texture of an overlay texture id: kPlainQuads for plain colour, 0 when it cannot draw.
  unsigned TextureFor(const OverlayDrawList& overlay, int id);
  void UploadTexels(const OverlayTexture& texture);
  void ForgetUnused();

  Log& log_;
  MeshProgram instancedProgram_, batchedProgram_;
  unsigned lineProgram_ = 0, overlayProgram_ = 0, plainOverlayProgram_ = 0;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned lineArray_ = 0, lineBuffer_ = 0;
  unsigned overlayArray_ = 0, overlayBuffer_ = 0;
  int uLineViewProjection_ = -1, uScreenSize_ = -1, uTexture_ = -1, uPlainScreenSize_ = -1;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<int, std::unique_ptr<GpuTexture>> textures_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<float> scratch_;
  std::vector<BatchVertex> batchScratch_;
  std::vector<TextureRun> textureRuns_;
  std::vector<int> quadRuns_;  // per overlay quad, its run, or -1 when it is not drawn
  uint64_t frame_ = 0;
  int drawCalls_ = 0;
  bool warmedUp_ = false;
  ::__GLsync* lastFrameDrawn_ = nullptr;  // GL's sync object, signalled once the last frame is drawn
};

}  // namespace chimera
