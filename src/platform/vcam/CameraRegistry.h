#pragma once
// The enabled virtual cameras and brains of one engine. After the LateUpdate callbacks of each
// frame it brings every live virtual camera up to date, chooses the one to show, and lets each
// brain show it. Cameras and brains join when they are enabled; the engine adds it on first use.

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace chimera {

class CameraBrain;
class VirtualCamera;

class CameraRegistry : public Service {
 public:
  /// Runs at the end of the engine's LateUpdate step from now on.
  explicit CameraRegistry(Engine& engine);
  /// The engine's registry, added on first use.
  static CameraRegistry& Of(Engine& engine);

  /// Notes that camera has just been enabled: it is now the latest activated.
  void Activated(VirtualCamera& camera);
  /// Adds a brain that has just been enabled.
  void Add(CameraBrain& brain);
  /// The live camera a brain shows: highest priority, then latest activated; mixing cameras'
  /// children are not candidates. Null when none is live.
  VirtualCamera* Choose() const;

 private:
  void Step();
  /// Drops the entries that are gone or no longer live; they join again when next enabled.
  template <class T>
  static void DropIdle(std::vector<Ref<T>>& entries);

  Engine& engine_;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  uint64_t activations_ = 0;
};

}  // namespace chimera
