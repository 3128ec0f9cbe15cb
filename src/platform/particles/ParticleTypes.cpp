/*
 * Ties text names to the particle settings, so that content can fill an emitter by name, and
 * attaches the checks that judge the values. The enums come first, then the two settings structs
 * that an emitter holds, then the component itself with the calls that can be made by name. Each
 * string is the name content uses, so changing one breaks scenes that use the old spelling.
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/core/Reflection.h"
#include "platform/particles/ParticleEmitter.h"

namespace chimera {

// The flag is set before any type is described, so a repeated or nested call returns at once and
// no type is registered twice.
void RegisterParticleTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  ReflectEnum<BillboardShape>("BillboardShape", {{"Soft", BillboardShape::Soft},
                                                 {"Spark", BillboardShape::Spark},
                                                 {"Chip", BillboardShape::Chip},
                                                 {"Ring", BillboardShape::Ring}});
  ReflectEnum<SimulationSpace>("SimulationSpace",
                               {{"World", SimulationSpace::World}, {"Local", SimulationSpace::Local}});
  // The check takes the whole struct rather than one field, so it can weigh fields against each
  // other; an empty string from it means the values are accepted.
  Reflect<ParticleEmission>("ParticleEmission")
      .Field<&ParticleEmission::rate>("rate")
      .Field<&ParticleEmission::burst>("burst")
      .Field<&ParticleEmission::playOnAwake>("playOnAwake")
      .Field<&ParticleEmission::looping>("looping")
      .Field<&ParticleEmission::duration>("duration")
      .Field<&ParticleEmission::maxParticles>("maxParticles")
      .Check<&CheckEmission>();
  Reflect<ParticleMotion>("ParticleMotion")
      .Field<&ParticleMotion::lifetime>("lifetime")
      .Field<&ParticleMotion::lifetimeSpread>("lifetimeSpread")
      .Field<&ParticleMotion::speed>("speed")
      .Field<&ParticleMotion::speedSpread>("speedSpread")
      .Field<&ParticleMotion::direction>("direction")
      .Field<&ParticleMotion::spread>("spread")
      .Field<&ParticleMotion::radius>("radius")
      .Field<&ParticleMotion::startSize>("startSize")
      .Field<&ParticleMotion::endSize>("endSize")
      .Field<&ParticleMotion::startColor>("startColor")
      .Field<&ParticleMotion::endColor>("endColor")
      .Field<&ParticleMotion::palette>("palette")
      .Field<&ParticleMotion::additive>("additive")
      .Field<&ParticleMotion::gravity>("gravity")
      .Field<&ParticleMotion::drag>("drag")
      .Field<&ParticleMotion::spin>("spin")
      .Field<&ParticleMotion::shape>("shape")
      .Check<&CheckMotion>();
  // Only settings and calls without arguments are listed. Emit, which needs a count, is left out,
  // and so are the live particles, the time since Play and the random state, which belong to the
  // running emitter.
  Reflect<ParticleEmitter>("ParticleEmitter")
      .Base<Component>()
      .Field<&ParticleEmitter::emission>("emission")
      .Field<&ParticleEmitter::particle>("particle")
      .Field<&ParticleEmitter::simulationSpace>("simulationSpace")
      .Method<&ParticleEmitter::Play>("Play")
      .Method<&ParticleEmitter::Stop>("Stop")
      .Method<&ParticleEmitter::Burst>("Burst")
      .Method<&ParticleEmitter::Clear>("Clear");
}

}  // namespace chimera
