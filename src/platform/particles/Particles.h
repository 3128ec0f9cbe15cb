#pragma once
// The particles service: steps every enabled emitter once a frame, after the per-frame updates,
// in scaled time (so a slow motion slows them too), and hands their particles to the renderer as
// camera-facing sprites. Without a picture to draw (the null renderer) particles are still
// simulated, but not drawn.

#include <vector>

#include "platform/core/Engine.h"

namespace chimera {

class ParticleEmitter;

class Particles : public Service {
 public:
  explicit Particles(Engine& engine);

  /// The engine's service, added on first use.
  static Particles& Of(Engine& engine);

  /// Every particle alive now, over all emitters.
  int particleCount() const;

 private:
  friend class ParticleEmitter;
  void Add(ParticleEmitter& emitter);
  void Remove(ParticleEmitter& emitter);
  void Step();
  /// A seed of its own for an emitter's first particles.
  uint32_t NextSeed();

  Engine& engine_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<ParticleEmitter*> stepping_;
  uint32_t seeds_ = 0;  // emitters seeded so far, so each gets its own stream, the same every run
};

}  // namespace chimera
