/*
 * Keeps the lists of cameras and brains and runs the camera step, hooked to LateUpdate by the
 * constructor. Step prunes both lists, updates the cameras' states, chooses one and hands it to
 * the brains, so a brain shows a state computed in the same frame.
 */
#include "platform/vcam/CameraRegistry.h"

#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera {

template <class T>
void CameraRegistry::DropIdle(std::vector<Ref<T>>& entries) {
  std::erase_if(entries, [](const Ref<T>& ref) {
    T* entry = ref.Get();
    if (entry && entry->isActiveAndEnabled()) return false;
    // Without this reset, Activated or Add would take the entry for listed and never add it again.
    if (entry) entry->listed_ = false;
    return true;
  });
}

CameraRegistry::CameraRegistry(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::LateUpdate, [this] { Step(); }, this);
}

CameraRegistry& CameraRegistry::Of(Engine& engine) {
  if (CameraRegistry* registry = engine.FindService<CameraRegistry>()) return *registry;
  return engine.EmplaceService<CameraRegistry>();
}

void CameraRegistry::Activated(VirtualCamera& camera) {
  // Stamped before the listed check, so a camera switched off and on within one frame still counts
  // as the latest.
  camera.activation_ = ++activations_;
  if (camera.listed_) return;
  camera.listed_ = true;
  cameras_.emplace_back(&camera);
}

void CameraRegistry::Add(CameraBrain& brain) {
  if (brain.listed_) return;
  brain.listed_ = true;
  brains_.emplace_back(&brain);
}

VirtualCamera* CameraRegistry::Choose() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* camera = ref.Get();
    if (!camera || !camera->isActiveAndEnabled() || camera->mixer()) continue;
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationOrder() > best->activationOrder())) {
      best = camera;
    }
  }
  return best;
}

void CameraRegistry::Step() {
  auto timing = engine_.frameStats().Time(FramePart::TweensCameras);
  // Pruning comes first because the loops below use the references without a null check.
  DropIdle(cameras_);
  DropIdle(brains_);
  for (const Ref<VirtualCamera>& camera : cameras_) camera->UpdateState();
  VirtualCamera* chosen = Choose();
  const float deltaTime = engine_.time().deltaTime;
  for (const Ref<CameraBrain>& brain : brains_) brain->Show(chosen, deltaTime);
}

}  // namespace chimera
