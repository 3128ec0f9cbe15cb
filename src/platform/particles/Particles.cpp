/*
 * Holds the list of emitters and, at each LateUpdate, steps them all before gathering their
 * sprites into one shared list. The emitter list holds bare pointers and owns nothing, so an
 * emitter must be removed before it is destroyed.
 */
#include "platform/particles/Particles.h"

#include <algorithm>

#include "platform/particles/ParticleEmitter.h"
#include "platform/render/BillboardDrawList.h"
#include "platform/render/Graphics.h"

namespace chimera {

Particles::Particles(Engine& engine) : engine_(engine) {
  engine.AddHook(
      FramePhase::LateUpdate, [this] { Step(); }, this);
}

Particles& Particles::Of(Engine& engine) {
  if (Particles* particles = engine.FindService<Particles>()) return *particles;
  return engine.EmplaceService<Particles>();
}

int Particles::particleCount() const {
  int count = 0;
  for (const ParticleEmitter* emitter : emitters_) count += emitter->particleCount();
  return count;
}

// The product wraps at 32 bits: the second call gives 1013904226, which the low bit turns into
// 1013904227.
uint32_t Particles::NextSeed() {
  // Odd multiples of a large odd number: never zero, and far apart.
  return (++seeds_ * 2654435761u) | 1u;
}

// Adding an emitter twice keeps one entry, otherwise it would age and draw twice a frame.
void Particles::Add(ParticleEmitter& emitter) {
  if (std::find(emitters_.begin(), emitters_.end(), &emitter) == emitters_.end()) emitters_.push_back(&emitter);
}

void Particles::Remove(ParticleEmitter& emitter) { std::erase(emitters_, &emitter); }

void Particles::Step() {
  const float dt = engine_.time().deltaTime;
  // Copied first: an emitter's step never adds or removes one, but a destroyed object's may go.
  stepping_ = emitters_;
  for (ParticleEmitter* emitter : stepping_) emitter->Step(dt);
  const Graphics* graphics = engine_.FindService<Graphics>();
  if (!graphics || !graphics->buildsPicture()) return;
  BillboardDrawList* list = engine_.FindService<BillboardDrawList>();
  if (!list) list = &engine_.EmplaceService<BillboardDrawList>();
  // Draw only appends, so without this the last frame's sprites would stay.
  list->billboards.clear();
  for (const ParticleEmitter* emitter : emitters_) emitter->Draw(list->billboards);
}

}  // namespace chimera
