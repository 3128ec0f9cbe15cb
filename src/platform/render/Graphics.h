#pragma once
// The graphics service. In the frame's render phase it deforms the skinned meshes in view, draws
// the 3D scene from the main camera, then the overlay draw list, then debug shapes, and writes
// the pictures asked for. Without GL it builds all of that except the GL calls, unless told that
// nothing will ever draw; logic that reads a deformed mesh deforms it itself when it asks.
//
// GL is attached by whoever owns the context (the application) and must be detached while the
// context is still current.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlDevice.h"
#include "platform/render/MeshPass.h"

namespace chimera {

class Camera;
class Environment;
class GuiLayer;
class Light;
class Renderer;

class Graphics : public Service {
 public:
  /// Without GL until AttachGl; renderers and lights already enabled join at once.
  explicit Graphics(Engine& engine);
  ~Graphics() override;

  /// Starts drawing with GL through the context current on this thread; false with the reason.
  bool AttachGl(std::string& error);
  /// Frees every GL object and goes on without GL; the context must still be current.
  void DetachGl();
  bool usesGl() const { return device_ != nullptr; }
  /// Without GL the scene's draw list is still built by default, for whoever reads the frame's
  /// figures; a run that never draws (the null renderer) turns that off, and so nothing is
  /// built for drawing: no draw list, no skinning for it, no overlay quads.
  void SetBuildWithoutGl(bool build) { buildWithoutGl_ = build; }
  /// Whether this frame's picture is built: with GL, or without it when asked to.
  bool buildsPicture() const { return device_ != nullptr || buildWithoutGl_; }

  /// Writes the picture of frame number frame (the first frame is 1) to a PNG file.
  void RequestScreenshot(int frame, std::string path);
  /// Writes every frames-th frame to directory/frame_NNNNNN.png; 0 stops it.
  void CaptureEvery(std::string directory, int frames);
  /// The picture last drawn, RGBA8 with rows from the bottom up (so pixel (x, y) is at screen
  /// point (x, y)); false without GL.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  /// Pictures asked for that could not be written, each reported as an error when it failed.
  int failedPictures() const { return failedPictures_; }
  /// Pictures asked for by frame number whose frame has not been drawn yet.
  const std::map<int, std::string>& pendingScreenshots() const { return screenshots_; }
  /// Waits until GL has finished drawing (for timing).
  void Finish();
  /// Whether each frame waits for its own GL work, so that the frame's time holds it rather than
  /// a later frame's; the frame figures turn it on.
  void SetFinishEachFrame(bool value) { finishEachFrame_ = value; }

  /// The layer drawn over everything else, or null; its owner clears it before it goes.
  void SetGuiLayer(GuiLayer* layer) { gui_ = layer; }
  GuiLayer* guiLayer() const { return gui_; }
  /// Starts drawing the interface library's frames with GL, once its context exists and GL is
  /// attached; false with the reason. The window owner calls it and StopGui around the context.
  bool StartGui(std::string& error);
  /// Frees the interface's GL objects; the GL context must still be current.
  void StopGui();

  /// What the last frame drew.
  struct Stats {
    int renderers = 0;  // renderers with a mesh to draw
    int culled = 0;     // of those, wholly outside the camera's view
    int batches = 0;    // instanced runs of the 3D scene
    DrawCounters gl;    // what GL was asked; all 0 without GL
  };
  const Stats& stats() const { return stats_; }
  /// Ways of drawing the GL device warmed up; 0 without GL.
  int waysWarmed() const;

 private:
  friend class Renderer;
  friend class Light;
  friend class Environment;
  struct Item;
  struct CachedBounds {
    uint32_t version;
    MeshBounds bounds;
    int lastFrame;
  };

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(Environment& environment);
  void Remove(Environment& environment);
  /// The frame's render phase.
  void Render();
  void PictureSize(int& width, int& height) const;
  void DrawGizmos();
  void BuildScene(const Camera& camera);
  const MeshBounds& BoundsFor(const Mesh& mesh);
  void BuildDebugSpheres();
  void TakePictures(int width, int height);
  void DrawGui();

  Engine& engine_;
  std::unique_ptr<GlDevice> device_;
  GuiLayer* gui_ = nullptr;
  bool guiStarted_ = false;
  bool finishEachFrame_ = false;
  bool buildWithoutGl_ = true;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Environment*> environments_;  // in the order they came on
  int failedPictures_ = 0;
  std::map<int, std::string> screenshots_;
  std::string captureDirectory_;
  int captureEvery_ = 0;
  Stats stats_;
  // Reused every frame, so drawing does not allocate once it has warmed up.
  std::vector<Item> items_;
  std::vector<MeshInstance> unsorted_;
  std::vector<float> runCentre_;  // per run, the nearest centre of its instances along the camera's forward
  std::vector<uint32_t> runOrder_;
  std::vector<DrawRun> solidRuns_;
  MeshPass scene_;
  MeshPass debugSpheres_;
  std::unique_ptr<Mesh> debugSphereMesh_;
  std::unordered_map<uint64_t, CachedBounds> bounds_;  // by mesh identity
};

}  // namespace chimera
