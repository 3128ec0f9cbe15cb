#pragma once
// Emits camera-facing particles, described in scene files: how many (a steady rate, a burst
// when played), how they start (speed, direction and spread, from within a radius) and how they
// live (lifetime, size and colour over it, gravity, drag, spin), simulated in the world or in
// the emitter's own space. The particles service moves them every frame in scaled time and
// draws them in one batched run.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/BillboardDrawList.h"

namespace chimera {

/// When and how many particles are made.
struct ParticleEmission {
  /// Particles a second while emitting.
  float rate = 0;
  /// Particles made at once on Play and on Burst.
  int burst = 0;
  /// Plays when the emitter comes on.
  bool playOnAwake = true;
  /// Emits at its rate until stopped; otherwise for duration seconds after Play.
  bool looping = true;
  float duration = 1;
  /// At most this many live at once; the oldest make way.
  int maxParticles = 64;
};

/// How each particle starts and lives.
struct ParticleMotion {
  /// Seconds a particle lives, each within lifetimeSpread (a fraction) of it.
  float lifetime = 1;
  float lifetimeSpread = 0.2f;
  /// Metres a second it starts with, each within speedSpread (a fraction) of it.
  float speed = 2;
  float speedSpread = 0.3f;
  /// The way it starts, in the emitter's space, and how far (degrees, 0 to 180) it may stray.
  Vector3 direction{0, 1, 0};
  float spread = 30;
  /// Metres from the emitter within which it is born.
  float radius = 0;
  /// Its edge in metres at birth and at death.
  float startSize = 0.2f;
  float endSize = 0.05f;
  /// Its colour at birth and at death, RGBA.
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  /// When not empty, each particle is born in one of these colours instead of startColor, and
  /// fades to it with endColor's alpha.
  std::vector<Color> palette;
  /// Adds its light to what is behind instead of covering it (sparks, glows).
  bool additive = false;
  /// Times the world's gravity pulling it down; negative floats it up.
  float gravity = 0;
  /// The share of its speed it loses each second.
  float drag = 0;
  /// Radians a second it may turn either way.
  float spin = 0;
  BillboardShape shape = BillboardShape::Soft;
};

/// Where particles live once born: in the world (they stay where they were made) or in the
/// emitter's own space (they move with it).
enum class SimulationSpace { World, Local };

/// What is wrong with an emission or motion read from content, or an empty string.
std::string CheckEmission(const ParticleEmission& emission);
std::string CheckMotion(const ParticleMotion& motion);

class ParticleEmitter : public Component {
 public:
  ParticleEmission emission;
  ParticleMotion particle;
  SimulationSpace simulationSpace = SimulationSpace::World;

  /// Starts emitting (for its duration unless looping) and makes its burst.
  void Play();
  /// Stops emitting; the particles alive live out their lives.
  void Stop();
  /// Makes the burst now, emitting or not.
  void Burst();
  /// Takes every particle away at once.
  void Clear();
  /// Makes count particles now.
  void Emit(int count);

  bool emitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Particles;
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age, life, angle, spin;
    int colour;  // into the palette, or -1
  };
  /// Ages, moves and makes particles over dt scaled seconds.
  void Step(float dt);
  /// The live particles as sprites, added to out.
  void Draw(std::vector<Billboard>& out) const;
  float NextRandom();  // in [0, 1)

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emittedFor_ = 0;  // seconds since Play
  float owed_ = 0;        // particles the rate owes, below one
  uint32_t random_ = 0;   // set by the particles service when it first steps the emitter
};

}  // namespace chimera
