#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/render/BillboardDrawList.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshShape.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ShadowFit.h"

namespace chimera {

namespace {

// Shown where a material is missing, so the gap is plain to see.
constexpr Color kMissingMaterial{1, 0, 1, 1};

void FillInstance(MeshInstance& instance, const Matrix4x4& model, const Color& color,
                  const Material* material = nullptr) {
  std::memcpy(instance.model, model.m, sizeof(instance.model));
  // The cofactor matrix turns normals as the inverse transpose does, up to a positive factor
  // once the determinant's sign is taken out; the shader normalizes.
  Vector3 c0{model.m[0], model.m[1], model.m[2]}, c1{model.m[4], model.m[5], model.m[6]},
      c2{model.m[8], model.m[9], model.m[10]};
  float sign = Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0 ? -1.0f : 1.0f;
  Vector3 columns[3] = {Vector3::Cross(c1, c2) * sign, Vector3::Cross(c2, c0) * sign, Vector3::Cross(c0, c1) * sign};
  for (int c = 0; c < 3; ++c) {
    instance.normal[c * 3 + 0] = columns[c].x;
    instance.normal[c * 3 + 1] = columns[c].y;
    instance.normal[c * 3 + 2] = columns[c].z;
  }
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
  const Color second = material ? material->patternColor : Color::White();
  instance.second[0] = second.r, instance.second[1] = second.g, instance.second[2] = second.b;
  instance.second[3] = material && material->pattern != MaterialPattern::None ? second.a : 0.0f;
  instance.surface[0] = material ? static_cast<float>(material->pattern) : 0.0f;
  instance.surface[1] = material ? material->patternScale : 1.0f;
  instance.surface[2] = material ? std::clamp(material->rim, 0.0f, 4.0f) : 0.0f;
  instance.surface[3] = material && material->toon ? 1.0f : 0.0f;
}

// True when the three axes have a negative determinant, which reverses the winding of the
// triangles. A scale of -1 on one axis mirrors; on two axes it is a plain rotation and does not.
bool Mirrored(const Matrix4x4& m) {
  Vector3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
  return Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0;
}

// Compares addresses, so registering the same object twice leaves one entry and it is not drawn
// twice.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Removing something that is not listed does nothing. The others keep their order, which matters
// for lights because BuildScene uses the first active one.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

/// One (renderer, material) pair to draw, with what it sorts by.
struct Graphics::Item {
  const Mesh* mesh;
  uint64_t meshIdentity;
  bool lit, transparent, mirrored, casts, receives, patterned, still;
  float outline;
  int renderOrder;
  float depth;        // along the camera's forward
  float centre;       // the far side of the bounds, along the camera's forward
  uint32_t instance;  // into unsorted_

  bool SameRun(const Item& o) const {
    return meshIdentity == o.meshIdentity && lit == o.lit && transparent == o.transparent && mirrored == o.mirrored &&
           casts == o.casts && receives == o.receives && patterned == o.patterned && outline == o.outline &&
           still == o.still;
  }
  bool operator<(const Item& o) const {
    // Opaque first, grouped by what batches together; then transparent back to front within
    // each render order.
    if (transparent != o.transparent) return !transparent;
    if (transparent) {
      if (renderOrder != o.renderOrder) return renderOrder < o.renderOrder;
      if (depth != o.depth) return depth > o.depth;
    }
    return std::tie(meshIdentity, lit, mirrored, casts, receives, patterned, outline, still, instance) <
           std::tie(o.meshIdentity, o.lit, o.mirrored, o.casts, o.receives, o.patterned, o.outline, o.still,
                    o.instance);
  }
};

Graphics::Graphics(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::Render, [this] { Render(); }, this);
  // Renderers and lights that were enabled before the service existed join now.
  for (GameObject* root : engine.Roots()) {
    root->ForEachInHierarchy(false, [&](const GameObject& object) {
      for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (auto* renderer = dynamic_cast<Renderer*>(component.get())) Add(*renderer);
        if (auto* light = dynamic_cast<Light*>(component.get())) Add(*light);
        if (auto* environment = dynamic_cast<Environment*>(component.get())) Add(*environment);
      }
      return true;
    });
  }
}

Graphics::~Graphics() = default;

// On failure device_ is null and error holds the reason; the service keeps running without
// drawing.
bool Graphics::AttachGl(std::string& error) {
  device_ = GlDevice::Create(engine_.log(), error);
  return device_ != nullptr;
}

// The GUI is stopped while the device still exists, and the GL context must still be current for
// the device's own clean-up.
void Graphics::DetachGl() {
  StopGui();
  device_.reset();
}

void Graphics::Add(Renderer& renderer) { AddOnce(renderers_, renderer); }
void Graphics::Remove(Renderer& renderer) { RemoveFrom(renderers_, renderer); }
void Graphics::Add(Light& light) { AddOnce(lights_, light); }
void Graphics::Remove(Light& light) { RemoveFrom(lights_, light); }
void Graphics::Add(Environment& environment) {
  RemoveFrom(environments_, environment);
  environments_.push_back(&environment);
}
void Graphics::Remove(Environment& environment) { RemoveFrom(environments_, environment); }

int Graphics::waysWarmed() const { return device_ ? device_->waysWarmed() : 0; }

// One path is kept per frame number, so a second request for the same frame replaces the first.
void Graphics::RequestScreenshot(int frame, std::string path) { screenshots_[frame] = std::move(path); }

// Zero or a negative count turns the capture off; TakePictures checks for that before it divides
// by the count.
void Graphics::CaptureEvery(std::string directory, int frames) {
  captureDirectory_ = std::move(directory);
  captureEvery_ = std::max(frames, 0);
}

// Returns false and leaves the outputs untouched when there is no device.
bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!device_) return false;
  PictureSize(width, height);
  device_->ReadPixels(width, height, rgba);
  return true;
}

void Graphics::PictureSize(int& width, int& height) const {
  // Without a Screen service the picture has the game's default portrait size.
  const Screen* screen = engine_.FindService<Screen>();
  width = screen ? screen->width : 540;
  height = screen ? screen->height : 960;
}

void Graphics::Finish() {
  if (device_) device_->Finish();
}

void Graphics::Render() {
  stats_ = {};
  int width = 0, height = 0;
  PictureSize(width, height);

  DebugDraw* debug = engine_.FindService<DebugDraw>();
  if (debug && debug->enabled()) DrawGizmos();

  // Logic that reads a deformed mesh deforms it when it asks, so nothing unseen deforms here.
  Camera* camera = buildsPicture() ? Camera::main(engine_) : nullptr;
  {
    auto timing = engine_.frameStats().Time(FramePart::SceneBuilding);
    if (camera) {
      BuildScene(*camera);
    } else {
      scene_.runs.clear();
      scene_.instances.clear();
    }
  }
  stats_.batches = static_cast<int>(scene_.runs.size());

  {
    auto timing = engine_.frameStats().Time(FramePart::Drawing);
    if (device_) {
      device_->BeginFrame(width, height, camera ? camera->backgroundColor : Color::Black());
      if (camera) {
        device_->DrawShadowMap(scene_);
        device_->DrawMeshes(scene_);
        if (const BillboardDrawList* sprites = engine_.FindService<BillboardDrawList>()) {
          device_->DrawBillboards(scene_, sprites->billboards, camera->transform().right(), camera->transform().up());
        }
      }
      if (const OverlayDrawList* overlay = engine_.FindService<OverlayDrawList>())
        device_->DrawOverlay(*overlay, width, height);
      if (debug && camera && (!debug->lines().empty() || !debug->spheres().empty())) {
        BuildDebugSpheres();
        debugSpheres_.viewProjection = scene_.viewProjection;
        device_->DrawMeshes(debugSpheres_);
        device_->DrawLines(scene_.viewProjection, debug->lines());
      }
      device_->EndFrame();
    }
    DrawGui();
    if (finishEachFrame_) Finish();
    if (device_) stats_.gl = device_->TakeCounters(finishEachFrame_);
    FrameRecord& record = engine_.frameStats().current();
    record.drawCalls = stats_.gl.drawCalls;
    record.triangles = stats_.gl.triangles;
    record.stateChanges = stats_.gl.stateChanges;
    record.textureUploads = stats_.gl.textureUploads;
    record.pixels = device_ ? stats_.gl.pixels : -1;
    record.shadowPixels = device_ ? stats_.gl.shadowPixels : -1;
    record.screenPixels = static_cast<long long>(width) * height;
    record.newWays = stats_.gl.newWays;
  }
  TakePictures(width, height);
}

void Graphics::DrawGizmos() {
  // Collected first: a gizmo may change the hierarchy it is called from.
  std::vector<Ref<Component>> components;
  for (GameObject* root : engine_.Roots()) {
    root->ForEachInHierarchy(false, [&](const GameObject& object) {
      for (const auto& component : object.components()) {
        if (component->enabled()) components.emplace_back(component.get());
      }
      return true;
    });
  }
  for (Ref<Component>& component : components) {
    // An earlier gizmo may have destroyed this component, so the reference is resolved just before
    // the call. One that was merely disabled in the meantime is still called.
    if (Component* live = component.Get()) live->OnDrawGizmos();
  }
}

void Graphics::BuildScene(const Camera& camera) {
  scene_.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  scene_.eye = eye;

  scene_.hasLight = false;
  scene_.shadow.enabled = false;
  for (Light* light : lights_) {
    if (!light->isActiveAndEnabled()) continue;
    scene_.hasLight = true;
    scene_.towardLight = -light->transform().forward();
    scene_.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                         light->color.b * light->intensity, 1};
    scene_.ambient = light->ambientColor;
    if (light->shadows && light->shadowDistance > 0) {
      scene_.shadow.enabled = true;
      scene_.shadow.viewProjection =
          FitShadow(camera, scene_.towardLight, light->shadowDistance, GlDevice::kShadowMapSize);
      scene_.shadow.strength = light->shadowStrength;
    }
    break;
  }
  scene_.atmosphere = {};
  for (auto it = environments_.rbegin(); it != environments_.rend(); ++it) {
    const Environment& air = **it;
    if (!air.isActiveAndEnabled()) continue;
    scene_.atmosphere = {true,    air.skyTop,   air.skyHorizon, air.skyBottom,
                         air.fog, air.fogColor, air.fogStart,   air.fogEnd};
    break;
  }

  const Frustum frustum(scene_.viewProjection);
  // What lies outside the shadow's box neither casts into it nor has a shadow to show.
  const Frustum shadowBox(scene_.shadow.enabled ? scene_.shadow.viewProjection : Matrix4x4::Identity());
  // How many pixels one world unit covers at a distance of one along the camera's forward.
  const float pixelsPerUnitAtOne =
      static_cast<float>(camera.pixelHeight()) / (2.0f * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f));
  items_.clear();
  unsorted_.clear();
  for (Renderer* renderer : renderers_) {
    if (!renderer->isActiveAndEnabled()) continue;
    const Matrix4x4& model = renderer->transform().localToWorldMatrix();
    const float largestScale = std::max({Vector3(model.m[0], model.m[1], model.m[2]).Magnitude(),
                                         Vector3(model.m[4], model.m[5], model.m[6]).Magnitude(),
                                         Vector3(model.m[8], model.m[9], model.m[10]).Magnitude()});
    // A mesh that costs work to make is made only once it may be seen.
    MeshBounds reach;
    if (renderer->ReachBeforeDrawing(reach) &&
        frustum.Excludes(model.MultiplyPoint3x4(reach.center), reach.radius * largestScale)) {
      ++stats_.renderers;
      ++stats_.culled;
      continue;
    }
    const Mesh* mesh = renderer->MeshToDraw();  // deforms skinned meshes, and gives the bounds
    if (!mesh || mesh->triangles.empty()) continue;
    ++stats_.renderers;
    const MeshBounds& bounds = BoundsFor(*mesh);
    const Vector3 centre = model.MultiplyPoint3x4(bounds.center);
    const float radius = bounds.radius * largestScale;
    if (frustum.Excludes(centre, radius)) {
      ++stats_.culled;
      continue;
    }
    // Far away, a coarser mesh looks the same and costs less to draw.
    const float distance = Vector3::Dot(centre - eye, forward);
    const float pixels = distance > camera.nearClipPlane ? 2 * radius * pixelsPerUnitAtOne / distance : 1e9f;
    mesh = renderer->MeshForScreenSize(pixels);
    if (!mesh || mesh->triangles.empty()) continue;
    const bool mirrored = Mirrored(model);
    const bool inShadow = scene_.shadow.enabled && !shadowBox.Excludes(centre, radius);
    // Stillness matters only to meshes small enough to batch, and splits runs only there.
    const bool still = mesh->vertices.size() <= kBatchVertices && renderer->drawnBefore_ &&
                       std::memcmp(renderer->drawnModel_.m, model.m, sizeof(model.m)) == 0;
    renderer->drawnModel_ = model;
    renderer->drawnBefore_ = true;
    const float depth = Vector3::Dot(renderer->transform().position() - eye, forward);
    for (const Ref<Material>& slot : renderer->sharedMaterials) {
      const Material* material = slot.Get();
      const bool lit = material ? material->lit : false;
      const bool transparent = material ? material->transparent : false;
      Item item{mesh, mesh->identity.value(), lit, transparent, mirrored,
                renderer->castShadows && lit && !transparent && inShadow, lit && !transparent && inShadow,
                material && !transparent && material->pattern != MaterialPattern::None, still,
                material && !transparent ? std::max(material->outlineWidth, 0.0f) : 0.0f, renderer->renderOrder, depth,
                // By its far side, the ground comes after the road lying on it, and the road
                // after what stands on it, so that they are shaded only where they show.
                distance + radius, static_cast<uint32_t>(unsorted_.size())};
      unsorted_.emplace_back();
      FillInstance(unsorted_.back(), model, material ? material->color : kMissingMaterial, material);
      items_.push_back(item);
    }
  }
  std::sort(items_.begin(), items_.end());
  // Bounds of meshes no renderer drew for a while are forgotten.
  std::erase_if(bounds_, [&](const auto& entry) { return entry.second.lastFrame + 120 < engine_.time().frameCount; });

  scene_.instances.resize(items_.size());
  scene_.runs.clear();
  runCentre_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    scene_.instances[i] = unsorted_[item.instance];
    if (i == 0 || !item.SameRun(items_[i - 1])) {
      DrawRun& run = scene_.runs.emplace_back();
      run.mesh = item.mesh;
      run.lit = item.lit;
      run.transparent = item.transparent;
      run.mirrored = item.mirrored;
      run.first = static_cast<uint32_t>(i);
      run.outline = item.outline;
      run.castsShadow = item.casts;
      run.receivesShadow = item.receives;
      run.patterned = item.patterned;
      run.still = item.still;
      runCentre_.push_back(item.centre);
    }
    scene_.runs.back().count += 1;
    runCentre_.back() = std::min(runCentre_.back(), item.centre);
  }
  // Small meshes go together; what moves is put together anew each frame, apart from what
  // stands still, which stays put together as it is.
  for (DrawRun& run : scene_.runs) run.batchable = run.mesh->vertices.size() <= kBatchVertices && !run.patterned;
  // Solid runs go front to back, so that what they hide fails the depth test before it is
  // shaded; runs that batch together go side by side, so that the device puts each kind in one
  // draw call, and what stands still (the ground, the road, the scenery) comes last. The instances keep their order
  // inside a run, so that a run that did not change stays as the device has it.
  const auto solid =
      std::find_if(scene_.runs.begin(), scene_.runs.end(), [](const DrawRun& run) { return run.transparent; });
  runOrder_.resize(static_cast<size_t>(solid - scene_.runs.begin()));
  for (size_t i = 0; i < runOrder_.size(); ++i) runOrder_[i] = static_cast<uint32_t>(i);
  auto group = [&](uint32_t r) {
    const DrawRun& run = scene_.runs[r];
    const bool b = run.batchable;
    return std::make_tuple(b && run.still, b, b && run.lit, b && run.mirrored, b && run.castsShadow,
                           b && run.receivesShadow, b ? run.outline : 0.0f);
  };
  std::stable_sort(runOrder_.begin(), runOrder_.end(), [&](uint32_t a, uint32_t b) {
    const auto ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    return runCentre_[a] < runCentre_[b];
  });
  solidRuns_.assign(scene_.runs.begin(), solid);
  for (size_t i = 0; i < runOrder_.size(); ++i) scene_.runs[i] = solidRuns_[runOrder_[i]];
}

// Bounds are worked out again when the mesh's version changes, as for a deformed mesh, and
// otherwise reused. Each use renews lastFrame: an entry last used in frame 100 survives frame 220
// and is dropped in frame 221.
const MeshBounds& Graphics::BoundsFor(const Mesh& mesh) {
  const int frame = engine_.time().frameCount;
  CachedBounds& cached = bounds_[mesh.identity.value()];
  if (cached.lastFrame == 0 || cached.version != mesh.version) cached = {mesh.version, BoundsOf(mesh), frame};
  cached.lastFrame = frame;
  return cached.bounds;
}

void Graphics::BuildDebugSpheres() {
  if (!debugSphereMesh_) {
    debugSphereMesh_ = std::make_unique<Mesh>();
    MeshShape unit;
    unit.kind = ShapeKind::Sphere;
    unit.radius = 1;
    unit.rings = 12;
    BuildShapeMesh(unit, {}, *debugSphereMesh_);
  }
  const DebugDraw& debug = engine_.Get<DebugDraw>();
  debugSpheres_.onTop = true;
  debugSpheres_.instances.clear();
  debugSpheres_.runs.clear();
  for (const DebugSphere& sphere : debug.spheres()) {
    debugSpheres_.instances.emplace_back();
    FillInstance(debugSpheres_.instances.back(),
                 Matrix4x4::TRS(sphere.center, Quaternion::Identity(), Vector3::One() * sphere.radius), sphere.color);
  }
  if (!debugSpheres_.instances.empty()) {
    const auto count = static_cast<uint32_t>(debugSpheres_.instances.size());
    debugSpheres_.runs.push_back({debugSphereMesh_.get(), false, false, false, 0, count});
    debugSpheres_.runs.back().batchable = count > 1 && debugSphereMesh_->vertices.size() <= kBatchVertices;
  }
}

void Graphics::TakePictures(int width, int height) {
  const int frame = engine_.time().frameCount;
  std::vector<std::string> paths;
  auto requested = screenshots_.find(frame);
  if (requested != screenshots_.end()) {
    paths.push_back(requested->second);
    // Erased before the attempt, so a picture that fails is not tried again.
    screenshots_.erase(requested);
  }
  // Frame 0 counts too: an interval of 10 captures frames 0, 10, 20 and so on. A requested picture
  // of the same frame shares the one read of the pixels.
  if (captureEvery_ > 0 && frame % captureEvery_ == 0) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", frame);
    paths.push_back(captureDirectory_ + "/" + name);
  }
  if (paths.empty()) return;
  if (!device_) {
    engine_.log().Error("frame " + std::to_string(frame) + ": no picture for " + paths.front() +
                        ": nothing is drawn without GL");
    // Every path counts as failed, although the message names just the first.
    failedPictures_ += static_cast<int>(paths.size());
    return;
  }
  std::vector<uint8_t> pixels;
  device_->ReadPixels(width, height, pixels);
  for (const std::string& path : paths) {
    std::string error;
    // A failed write is logged and counted, and the remaining paths are still tried.
    if (WritePng(path, width, height, pixels, error)) continue;
    engine_.log().Error(error);
    ++failedPictures_;
  }
}

}  // namespace chimera
